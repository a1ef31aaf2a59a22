/*
 * Carries reports to the mouse over GATT and passes its notifications on. Writing, subscribing and
 * the presence check all narrow the port's services through matchingServices, which needs the
 * wanted ids and a list of present device addresses. subscribe() refreshes the stored list and
 * writeReport() relies on it, so a write before the first refresh finds no service. The mutex
 * covers the stored state only and is never held during a call into the port.
 */
#include "connection/ble_transport.h"

#include <algorithm>

#include "common/ascii_text.h"
#include "connection/device_slot.h"
#include "protocol/feature_transport.h"

namespace kestrova {

namespace {

// A report over the receiver may take its five attempts; one over Bluetooth takes no longer.
static_assert(kGattWriteTimeout <= transport_timing::kReceiverWriteAttempts * transport_timing::kReceiverWritePause);

// Matching ids are not enough: a service still listed for a device that is no longer present fails
// the address test.
bool belongsToTheMouse(const GattService& service, const BleDeviceFilter& ids, const std::vector<std::string>& addresses)
{
    return service.vendorId == ids.vendorId && service.productId == ids.productId &&
           std::any_of(addresses.begin(), addresses.end(),
                       [&service](const std::string& a) { return equalIgnoringCase(a, service.deviceAddress); });
}

} // namespace

BleTransport::BleTransport(GattPort& gatt, NotificationHandler onNotification)
    : gatt_(gatt), onNotification_(std::move(onNotification))
{
}

// The lambda keeps a reference to the sink, so the sink must outlive the subscriptions.
BleTransport::BleTransport(GattPort& gatt, StatusSink& sink)
    : BleTransport(gatt, [&sink](std::span<const std::uint8_t> value) { sink.bleNotification(value); })
{
}

BleTransport::~BleTransport() { unsubscribe(); }

void BleTransport::setFilter(std::optional<BleDeviceFilter> filter)
{
    std::lock_guard lock(mutex_);
    filter_ = filter;
}

// Copies both under one lock, so that the caller can then talk to the port without holding it.
BleTransport::Filters BleTransport::filters() const
{
    std::lock_guard lock(mutex_);
    return Filters{filter_, deviceAddresses_};
}

bool BleTransport::hasRegistration() const
{
    std::lock_guard lock(mutex_);
    return !registrations_.empty();
}

std::vector<std::string> BleTransport::deviceAddresses() const
{
    std::lock_guard lock(mutex_);
    return deviceAddresses_;
}

std::vector<std::string> BleTransport::presentDeviceAddresses()
{
    std::vector<std::string> addresses;
    for (const BluetoothDeviceInfo& device : gatt_.devices()) {
        if (addresses.size() >= kBleDeviceCapacity)
            break;
        // Disconnected devices are skipped before they count towards the capacity.
        if (!device.disconnected)
            addresses.push_back(device.address);
    }
    return addresses;
}

void BleTransport::refreshDeviceAddresses()
{
    std::vector<std::string> addresses = presentDeviceAddresses();
    std::lock_guard lock(mutex_);
    deviceAddresses_ = std::move(addresses);
}

bool BleTransport::mouseServiceFound()
{
    // Uses the fixed mouse filter and freshly read addresses, so the answer depends on neither
    // setFilter() nor subscribe() and leaves the stored state alone.
    const Filters f{kBleMouseFilter, presentDeviceAddresses()};
    for (const GattService& service : matchingServices(f))
        for (const GattCharacteristic& c : service.characteristics)
            if (c.uuid == kGattWriteCharacteristic && c.writable)
                return true;
    return false;
}

std::vector<GattService> BleTransport::matchingServices(const Filters& f)
{
    if (!f.ids)
        return {};
    std::vector<GattService> kept;
    for (GattService& service : gatt_.services())
        if (belongsToTheMouse(service, *f.ids, f.deviceAddresses))
            kept.push_back(std::move(service));
    return kept;
}

bool BleTransport::writeReport(std::span<const std::uint8_t> report)
{
    // The mouse takes no longer value.
    if (report.size() > kLargestBleReport)
        return false;
    // A failed write does not end the search: the next matching characteristic is tried, and the
    // first success stops it.
    for (const GattService& service : matchingServices(filters()))
        for (const GattCharacteristic& c : service.characteristics)
            if (c.uuid == kGattWriteCharacteristic && c.writable && gatt_.write(service.path, c.uuid, report))
                return true;
    return false;
}

void BleTransport::subscribe()
{
    unsubscribe();
    refreshDeviceAddresses();
    std::vector<int> made;
    for (const GattService& service : matchingServices(filters()))
        for (const GattCharacteristic& c : service.characteristics) {
            if (c.uuid != kGattNotifyCharacteristic || !c.notifiable)
                continue;
            const int registration = gatt_.subscribe(
                service.path, c.uuid, [this](std::span<const std::uint8_t> value) { notification(value); });
            // Only positive numbers are kept as registrations, so unsubscribe() never hands a
            // failed one back to the port.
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
        // The swap empties the member under the lock, so a repeated call, such as the destructor's
        // after an explicit unsubscribe(), finds nothing left to end.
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
