#include "connection/ble_transport.h"

#include <algorithm>

#include "common/ascii_text.h"
#include "connection/device_slot.h"
#include "protocol/feature_transport.h"

namespace kestrova {

namespace {

// A report over the receiver may take its five attempts; one over Bluetooth takes no longer.
static_assert(kGattWriteTimeout <= transport_timing::kReceiverWriteAttempts * transport_timing::kReceiverWritePause);

// A hardware id's second '_'-separated piece (empty pieces skipped) is the device id.
std::string deviceIdOf(const std::string& hardwareId)
{
    int piece = 0;
    std::size_t at = 0;
    while (at < hardwareId.size()) {
        const std::size_t end = std::min(hardwareId.find('_', at), hardwareId.size());
        if (end > at && piece++ == 1)
            return hardwareId.substr(at, end - at);
        at = end + 1;
    }
    return {};
}

} // namespace

BleTransport::BleTransport(GattPort& gatt, NotificationHandler onNotification)
    : gatt_(gatt), onNotification_(std::move(onNotification))
{
}

BleTransport::BleTransport(GattPort& gatt, StatusSink& sink)
    : BleTransport(gatt, [&sink](std::span<const std::uint8_t> value) { sink.bleNotification(value); })
{
}

BleTransport::~BleTransport() { unsubscribe(); }

void BleTransport::setFilters(const std::string& vendor, const std::string& product)
{
    std::lock_guard lock(mutex_);
    vendorFilter_ = upperAscii(vendor);
    productFilter_ = upperAscii(product);
}

BleTransport::Filters BleTransport::filters() const
{
    std::lock_guard lock(mutex_);
    return Filters{vendorFilter_, productFilter_, deviceIds_};
}

bool BleTransport::hasRegistration() const
{
    std::lock_guard lock(mutex_);
    return !registrations_.empty();
}

std::vector<std::string> BleTransport::deviceIds() const
{
    std::lock_guard lock(mutex_);
    return deviceIds_;
}

std::vector<std::string> BleTransport::presentDeviceIds()
{
    std::vector<std::string> ids;
    for (const BluetoothDeviceInfo& device : gatt_.devices()) {
        if (ids.size() >= kBleDeviceIdCapacity)
            break;
        if (device.disconnected)
            continue;
        // A hardware id without a second piece gives an empty id, which matches every service
        // that passes the two filters.
        ids.push_back(upperAscii(deviceIdOf(device.hardwareId)));
    }
    return ids;
}

void BleTransport::refreshDeviceIds()
{
    std::vector<std::string> ids = presentDeviceIds();
    std::lock_guard lock(mutex_);
    deviceIds_ = std::move(ids);
}

bool BleTransport::mouseServiceFound()
{
    const Filters f{upperAscii(kBleVendorFilter), upperAscii(kBleProductFilter), presentDeviceIds()};
    for (const GattService& service : matchingServices(f))
        for (const GattCharacteristic& c : service.characteristics)
            if (c.uuid == kGattWriteCharacteristic && c.writable)
                return true;
    return false;
}

std::vector<GattService> BleTransport::matchingServices(const Filters& f)
{
    if (f.vendor.empty() || f.product.empty())
        return {};
    std::vector<GattService> kept;
    for (GattService& service : gatt_.services()) {
        const std::string path = upperAscii(service.path);
        if (!containsText(path, f.vendor) || !containsText(path, f.product))
            continue;
        if (std::any_of(f.deviceIds.begin(), f.deviceIds.end(),
                        [&path](const std::string& id) { return containsText(path, id); }))
            kept.push_back(std::move(service));
    }
    return kept;
}

bool BleTransport::writeReport(std::span<const std::uint8_t> report)
{
    // The mouse takes no longer value.
    if (report.size() > kLargestBleReport)
        return false;
    for (const GattService& service : matchingServices(filters()))
        for (const GattCharacteristic& c : service.characteristics)
            if (c.uuid == kGattWriteCharacteristic && c.writable && gatt_.write(service.path, c.uuid, report))
                return true;
    return false;
}

void BleTransport::subscribe()
{
    unsubscribe();
    refreshDeviceIds();
    std::vector<int> made;
    for (const GattService& service : matchingServices(filters()))
        for (const GattCharacteristic& c : service.characteristics) {
            if (c.uuid != kGattNotifyCharacteristic || !c.notifiable)
                continue;
            const int registration = gatt_.subscribe(
                service.path, c.uuid, [this](std::span<const std::uint8_t> value) { notification(value); });
            if (registration > 0)
                made.push_back(registration);
        }
    std::lock_guard lock(mutex_);
    registrations_ = std::move(made);
}

void BleTransport::unsubscribe()
{
    std::vector<int> ending;
    {
        std::lock_guard lock(mutex_);
        ending.swap(registrations_);
    }
    for (int registration : ending)
        gatt_.unsubscribe(registration);
}

void BleTransport::notification(std::span<const std::uint8_t> value)
{
    if (!value.empty())
        onNotification_(value);
}

} // namespace kestrova
