#pragma once
// Bluetooth LE GATT access as the transport needs it. The real adapter is BlueZ over D-Bus; the
// virtual mouse serves it in tests.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

inline constexpr std::uint16_t kGattWriteCharacteristic = 0xFEE3;
inline constexpr std::uint16_t kGattNotifyCharacteristic = 0xFEE4;

// A write gives up after this long, so that the worker never waits on a link that no longer
// answers for longer than a report may take on any link.
inline constexpr std::chrono::milliseconds kGattWriteTimeout{2000};

struct BluetoothDeviceInfo {
    std::string address; // "D4:F1:A8:C2:B3:E0"
    bool disconnected = false;
};

struct GattCharacteristic {
    std::uint16_t uuid = 0;
    bool writable = false;
    bool notifiable = false;
};

struct GattService {
    std::string path;          // what write and subscribe take (for BlueZ the service's object path)
    std::string deviceAddress; // of the device the service belongs to
    std::uint16_t vendorId = 0;  // the device's, from its modalias
    std::uint16_t productId = 0;
    std::vector<GattCharacteristic> characteristics;
};

class GattPort {
public:
    using Notification = std::function<void(std::span<const std::uint8_t> value)>;

    virtual ~GattPort() = default;
    virtual std::vector<BluetoothDeviceInfo> devices() = 0;
    virtual std::vector<GattService> services() = 0;
    // Returns within kGattWriteTimeout.
    virtual bool write(const std::string& servicePath, std::uint16_t uuid, std::span<const std::uint8_t> value) = 0;
    // Returns a registration id (> 0), or 0 when the subscription failed. The callback may run on
    // any thread.
    virtual int subscribe(const std::string& servicePath, std::uint16_t uuid, Notification callback) = 0;
    virtual void unsubscribe(int registration) = 0;
};

} // namespace kestrova
