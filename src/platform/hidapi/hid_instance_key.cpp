/*
 * Finds a key that the nodes of one device have in common, from the first source that yields one:
 * the USB parent, HID_UNIQ, the shortened HID_PHYS, then the hid device's own sysfs path. The
 * order matters, since the last source tells sibling interfaces apart.
 */
#include "platform/hidapi/hid_instance_key.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/udev/udev_handles.h"

namespace kestrova {

namespace {

// libudev returns null for a missing value, which std::string must not be built from.
std::string text(const char* value) { return value ? std::string(value) : std::string(); }

} // namespace

std::string hidrawNodeInstanceKey(const std::string& nodePath)
{
    struct stat st {};
    if (::stat(nodePath.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return {};
    const UdevContext udev(udev_new());
    if (!udev)
        return {};
    // Looked up by device number, so a symlink to the node works too.
    const UdevDevice node(udev_device_new_from_devnum(udev.get(), 'c', st.st_rdev));
    if (!node || text(udev_device_get_subsystem(node.get())) != "hidraw")
        return {};
    // Parents belong to the node they were taken from.
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(node.get(), "usb", "usb_device"))
        return text(udev_device_get_syspath(usb));
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(node.get(), "hid", nullptr);
    if (!hid)
        return {};
    if (std::string uniq = text(udev_device_get_property_value(hid, "HID_UNIQ")); !uniq.empty())
        return uniq;
    if (std::string device = physicalDeviceOf(text(udev_device_get_property_value(hid, "HID_PHYS"))); !device.empty())
        return device;
    return text(udev_device_get_syspath(hid));
}

std::string physicalDeviceOf(std::string_view phys)
{
    constexpr std::string_view kInterface = "/input";
    const std::size_t at = phys.rfind(kInterface);
    // A match at 0 would leave nothing as the key.
    if (at == std::string_view::npos || at == 0)
        return std::string(phys);
    // "usb-1/input1" gives "usb-1"; "usb-1/input1x" stays whole, as does a bare "/input" ending.
    const std::string_view number = phys.substr(at + kInterface.size());
    const bool interfaceNumber =
        !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    return std::string(interfaceNumber ? phys.substr(0, at) : phys);
}

} // namespace kestrova
