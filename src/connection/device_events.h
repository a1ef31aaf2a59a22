#pragma once
// Arrival and removal of devices, described by the values the handlers decide on: the device's
// vendor and product, the bus it is on, its HID node and the key its collections share.

#include <cstdint>
#include <functional>
#include <string>

namespace kestrova {

// HID bus numbers, as the kernel's HID_ID gives them.
inline constexpr unsigned kBusUsb = 0x03;
inline constexpr unsigned kBusBluetooth = 0x05;

enum class DeviceEvent { Arrival, Removal };

struct DeviceChange {
    DeviceEvent event = DeviceEvent::Arrival;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    unsigned bus = kBusUsb;
    // The HID node as the HID library names its path ("/dev/hidraw3"); empty for a change of a
    // whole device, which names no collection.
    std::string node;
    // What the device's collections share (connection/device_slot.h's instance key); for a whole
    // device, the key its collections will have.
    std::string instanceKey;

    bool is(std::uint16_t vendor, std::uint16_t product) const { return vendorId == vendor && productId == product; }
    friend bool operator==(const DeviceChange&, const DeviceChange&) = default;
};

class DeviceEvents {
public:
    using Handler = std::function<void(const DeviceChange&)>;
    virtual ~DeviceEvents() = default;
    // The handler may be called on any thread until stop() returns.
    virtual bool start(Handler handler) = 0;
    virtual void stop() = 0;
};

} // namespace kestrova
