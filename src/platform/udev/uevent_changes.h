#pragma once
// Turns uevents into the device changes handed on, remembering every device present by its
// devpath: by the time a removal is read the device's sysfs is gone, so the removal must carry
// the values the device arrived with.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "connection/device_events.h"
#include "platform/udev/device_identity.h"

namespace kestrova {

class UeventChanges {
public:
    // A device found present when the monitor starts.
    void remember(const std::string& devpath, const SysfsDeviceValues& values);
    // "add" gives an arrival, "remove" a removal, of a USB device or a HID node with known ids;
    // everything else gives nothing.
    std::optional<DeviceChange> onUevent(std::string_view action, const std::string& devpath,
                                         const SysfsDeviceValues& values);
    void clear() { present_.clear(); }

private:
    std::unordered_map<std::string, DeviceChange> present_;
};

} // namespace kestrova
