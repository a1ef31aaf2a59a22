#pragma once
// Follows the mouse's devices on the desktop's Bluetooth service and turns their changes into
// the arrivals and removals the device-change handling knows. A device of the mouse is usable
// while it is connected and its services are resolved; becoming usable is an arrival, ceasing
// to be (disconnected, services gone, device removed, the service itself gone) a removal.
// No Qt here; the adapter feeds it from the bus signals, on one thread.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "connection/device_events.h"

namespace kestrova::bluez {

// What a signal or a listing says about one device; fields it does not carry stay empty.
struct DeviceProperties {
    std::optional<std::string> address;
    std::optional<std::string> modalias;
    std::optional<bool> connected;
    std::optional<bool> servicesResolved;
};

class MousePresence {
public:
    // The devices as listed when the watch begins: no changes are reported for them.
    void reset(const std::map<std::string, DeviceProperties>& devices);
    std::optional<DeviceChange> update(const std::string& objectPath, const DeviceProperties& changed);
    std::optional<DeviceChange> removed(const std::string& objectPath);
    // The service left the bus: every usable device of the mouse is removed.
    std::vector<DeviceChange> serviceGone();

private:
    struct Device {
        std::string address;
        std::string modalias;
        bool connected = false;
        bool servicesResolved = false;
        bool usable() const;
    };
    static void merge(Device& device, const DeviceProperties& changed);
    static DeviceChange change(DeviceEvent event, const std::string& objectPath, const Device& device);

    std::map<std::string, Device> devices_;
};

} // namespace kestrova::bluez
