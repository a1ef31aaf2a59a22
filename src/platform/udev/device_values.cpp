/*
 * Collects the texts that describe a udev device, from the device itself, the USB device it is or
 * belongs to, and the hid parent of a hidraw node. A value that udev does not have becomes an
 * empty string, as does everything for a null device.
 */
#include "platform/udev/device_values.h"

namespace kestrova {

namespace {

// libudev returns null for a missing value, from which no std::string may be built. The copy also
// outlives the device.
std::string text(const char* value) { return value ? std::string(value) : std::string(); }

} // namespace

SysfsDeviceValues sysfsValuesOf(udev_device* device)
{
    SysfsDeviceValues v;
    if (!device)
        return v;
    v.subsystem = text(udev_device_get_subsystem(device));
    v.devtype = text(udev_device_get_devtype(device));
    v.devnode = text(udev_device_get_devnode(device));

    // Parents are owned by the device they were taken from; they need no unref.
    udev_device* usbDevice = v.devtype == "usb_device" ? device
                                                      : udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
    // Without a USB device above it, a node keeps these fields empty.
    if (usbDevice) {
        v.idVendor = text(udev_device_get_sysattr_value(usbDevice, "idVendor"));
        v.idProduct = text(udev_device_get_sysattr_value(usbDevice, "idProduct"));
        v.product = text(udev_device_get_property_value(usbDevice, "PRODUCT"));
        v.usbDevicePath = text(udev_device_get_syspath(usbDevice));
    }
    if (v.subsystem == "hidraw") {
        // The null devtype accepts a hid parent of any type.
        if (udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr)) {
            v.hidId = text(udev_device_get_property_value(hid, "HID_ID"));
            v.hidUniq = text(udev_device_get_property_value(hid, "HID_UNIQ"));
            v.hidDevicePath = text(udev_device_get_syspath(hid));
        }
    }
    return v;
}

} // namespace kestrova
