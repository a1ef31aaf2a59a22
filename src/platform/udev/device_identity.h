#pragma once
// What a udev device is, from what sysfs and the kernel's uevent say about it: its vendor,
// product and bus, its node and the key its collections share. Pure functions: the values come
// from device_values.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "connection/device_events.h"

namespace kestrova {

// The values a device is described by, as text exactly as sysfs and the kernel's uevent give them.
struct SysfsDeviceValues {
    std::string subsystem;       // "usb" or "hidraw"
    std::string devtype;         // "usb_device" for a whole USB device
    std::string devnode;         // "/dev/hidraw3"; the uevent's DEVNAME, so a removal has it too
    std::string idVendor;        // usb_device sysattr, "1d57"
    std::string idProduct;       // usb_device sysattr, "fa60"
    std::string product;         // usb_device uevent PRODUCT, "1d57/fa60/100"; used once sysfs is gone
    std::string hidId;           // hid parent's HID_ID, "0003:00001D57:0000FA60"
    std::string hidUniq;         // hid parent's HID_UNIQ; a Bluetooth device's address
    std::string usbDevicePath;   // sysfs path of the usb_device (the device itself or the parent)
    std::string hidDevicePath;   // sysfs path of the hid parent
};

struct HidIds {
    unsigned bus = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// "0003:00001D57:0000FA60" -> bus 3, 0x1D57, 0xFA60.
std::optional<HidIds> parseHidId(std::string_view text);
// A hexadecimal sysfs value of at most four digits ("1d57", "01"), surrounding blanks allowed.
std::optional<std::uint16_t> parseHex16(std::string_view text);

// The vendor and product of the device the values describe, when they say.
std::optional<HidIds> deviceIds(const SysfsDeviceValues& values);

// The device change (an arrival; the caller sets the event) for a whole USB device or a HID node;
// empty when the values name no vendor and product. A node's key is the sysfs path of its USB
// device, or for a node without one its HID_UNIQ (a Bluetooth address) or hid device path, as
// hidrawNodeInstanceKey keys the collections the HID library lists.
std::optional<DeviceChange> describedDevice(const SysfsDeviceValues& values);

} // namespace kestrova
