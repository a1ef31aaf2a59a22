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
    std::string hardwareId; // e.g. "BTHLE\\DEV_..." or "BTHLEDevice\\{...}_VID&02045E_PID&0403..."
    bool disconnected = false;
};

struct GattCharacteristic {
    std::uint16_t uuid = 0;
    bool writable = false;
    bool notifiable = false;
};

struct GattService {
    std::string path; // device interface path; matched against the vendor, product and device-id filters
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
