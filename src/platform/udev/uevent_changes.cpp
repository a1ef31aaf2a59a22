#include "platform/udev/uevent_changes.h"

namespace kestrova {

namespace {

// A whole USB device and each of its HID nodes is announced; interfaces and the like are not.
bool announced(const SysfsDeviceValues& v) { return v.subsystem == "hidraw" || v.devtype == "usb_device"; }

std::optional<DeviceChange> described(const SysfsDeviceValues& v)
{
    return announced(v) ? describedDevice(v) : std::nullopt;
}

} // namespace

void UeventChanges::remember(const std::string& devpath, const SysfsDeviceValues& values)
{
    if (auto change = described(values))
        present_[devpath] = std::move(*change);
}

std::optional<DeviceChange> UeventChanges::onUevent(std::string_view action, const std::string& devpath,
                                                    const SysfsDeviceValues& values)
{
    if (action == "add") {
        auto change = described(values);
        if (change)
            present_[devpath] = *change;
        return change;
    }
    if (action == "remove") {
        std::optional<DeviceChange> change;
        if (auto known = present_.extract(devpath))
            change = std::move(known.mapped());
        else
            change = described(values);
        if (change)
            change->event = DeviceEvent::Removal;
        return change;
    }
    return std::nullopt;
}

} // namespace kestrova
