/*
 * Turns uevents into device changes that carry a Windows-style name. An arrival builds the name
 * from the device's values and stores it under the devpath; a removal takes it out again, as the
 * values may be gone from sysfs by then. Devices that were there before the first event are
 * entered through remember, so that their removal finds a name too.
 */
#include "platform/udev/device_change_names.h"

namespace kestrova {

namespace {

// Windows announces a USB device and each of its HID collections; these are their counterparts.
bool announced(const SysfsDeviceValues& v) { return v.subsystem == "hidraw" || v.devtype == "usb_device"; }

} // namespace

void DeviceChangeNames::remember(const std::string& devpath, const SysfsDeviceValues& values)
{
    if (!announced(values))
        return;
    if (std::string name = windowsDeviceName(values); !name.empty())
        names_[devpath] = std::move(name);
}

std::optional<DeviceChange> DeviceChangeNames::onUevent(std::string_view action, const std::string& devpath,
                                                        const SysfsDeviceValues& values)
{
    DeviceChange change;
    change.deviceType = DBT_DEVTYP_DEVICEINTERFACE;
    if (action == "add") {
        if (!announced(values))
            return std::nullopt;
        change.event = DBT_DEVICEARRIVAL;
        change.name = windowsDeviceName(values);
        // Without known ids there is no name, so the arrival is neither reported nor stored.
        if (change.name.empty())
            return std::nullopt;
        names_[devpath] = change.name;
        return change;
    }
    if (action == "remove") {
        change.event = DBT_DEVICEREMOVECOMPLETE;
        // extract drops the entry as it hands it over, so a repeated removal has only the event's
        // own values to go by.
        if (auto known = names_.extract(devpath))
            change.name = std::move(known.mapped());
        else if (announced(values))
            change.name = windowsDeviceName(values);
        if (change.name.empty())
            return std::nullopt;
        return change;
    }
    return std::nullopt;
}

} // namespace kestrova
