/*
 * Shows the virtual mouse as a paired Bluetooth device with one service. Writes to its write
 * characteristic go to the mouse on the Bluetooth link, and the mouse's notifications go to the
 * callbacks registered on the notify characteristic. Listing services, writing and subscribing
 * need the connection to be up. The mutex guards only the subscriptions and is released before
 * callbacks run.
 */
#include "sim/sim_gatt.h"

namespace kestrova {

namespace {

// The largest value the write characteristic takes.
constexpr std::size_t kLargestValue = 996;

// D-Bus object paths are case-sensitive.
bool isServicePath(const std::string& path) { return path == bluetoothServicePath(); }

} // namespace

SimGatt::SimGatt(VirtualMouse& mouse) : mouse_(mouse) { mouse_.addObserver(*this); }

SimGatt::~SimGatt() { mouse_.removeObserver(*this); }

std::vector<BluetoothDeviceInfo> SimGatt::devices()
{
    // A paired device stays listed while it is away, marked disconnected.
    return {BluetoothDeviceInfo{bluetoothAddress(), !mouse_.bluetoothUp()}};
}

std::vector<GattService> SimGatt::services()
{
    if (!mouse_.bluetoothUp())
        return {};
    return {GattService{bluetoothServicePath(), bluetoothAddress(), kSimBleVendorId, kSimBleProductId,
                        {GattCharacteristic{kGattWriteCharacteristic, true, false},
                         GattCharacteristic{kGattNotifyCharacteristic, false, true}}}};
}

bool SimGatt::write(const std::string& servicePath, std::uint16_t uuid, std::span<const std::uint8_t> value)
{
    // A wrong characteristic, another service path, an empty or oversized value or a lost
    // connection all give false, and the mouse sees nothing. A value of 996 bytes still passes,
    // 997 does not.
    if (uuid != kGattWriteCharacteristic || !isServicePath(servicePath) || value.empty() ||
        value.size() > kLargestValue || !mouse_.bluetoothUp())
        return false;
    return mouse_.deliver(SimLink{Link::Bluetooth, -1}, value);
}

int SimGatt::subscribe(const std::string& servicePath, std::uint16_t uuid, Notification callback)
{
    if (uuid != kGattNotifyCharacteristic || !isServicePath(servicePath) || !callback || !mouse_.bluetoothUp())
        return 0;
    std::lock_guard lock(mutex_);
    // Numbers start at 1 because 0 is the answer to a refused subscription. They are not reused,
    // so an old number cannot remove a newer subscription.
    const int registration = nextRegistration_++;
    subscriptions_.emplace(registration, std::move(callback));
    return registration;
}

void SimGatt::unsubscribe(int registration)
{
    std::lock_guard lock(mutex_);
    subscriptions_.erase(registration);
}

std::size_t SimGatt::subscriptions() const
{
    std::lock_guard lock(mutex_);
    return subscriptions_.size();
}

void SimGatt::bluetoothPresence(bool up)
{
    if (up)
        return;
    // The registrations die with the connection.
    std::lock_guard lock(mutex_);
    // A later unsubscribe() with an old number finds nothing and does no harm, but after a
    // reconnect the user must subscribe again.
    subscriptions_.clear();
}

void SimGatt::bluetoothNotification(const std::vector<std::uint8_t>& value)
{
    // The callbacks are copied so that they run without the lock; one that subscribes or
    // unsubscribes would otherwise lock mutex_ twice on the same thread.
    std::vector<Notification> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [registration, callback] : subscriptions_)
            targets.push_back(callback);
    }
    for (const Notification& callback : targets)
        callback(value);
}

} // namespace kestrova
