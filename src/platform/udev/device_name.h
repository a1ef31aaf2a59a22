#pragma once
// Device names in the Windows device-interface form, built from what sysfs says about a device,
// so that the device-change handlers can test them for "VID_1D57", "PID_FA60", "VID&02045E" and
// "PID&0403" as they would on Windows. Pure functions: the values come from device_values.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The values a name is built from, as text exactly as sysfs and the kernel's uevent give them.
struct SysfsDeviceValues {
    std::string subsystem;       // "usb" or "hidraw"
    std::string devtype;         // "usb_device" for a whole USB device
    std::string sysname;         // "hidraw3", "1-2"
    std::string idVendor;        // usb_device sysattr, "1d57"
    std::string idProduct;       // usb_device sysattr, "fa60"
    std::string product;         // usb_device uevent PRODUCT, "1d57/fa60/100"; used once sysfs is gone
    std::string hidId;           // hid parent's HID_ID, "0003:00001D57:0000FA60"
    std::string hidUniq;         // hid parent's HID_UNIQ; a Bluetooth device's address
    std::string interfaceNumber; // usb_interface sysattr bInterfaceNumber, "01"
    std::string usbDevicePath;   // sysfs path of the usb_device (the device itself or the parent)
    std::string hidDevicePath;   // sysfs path of the hid parent
};

inline constexpr unsigned kBusUsb = 0x03;
inline constexpr unsigned kBusBluetooth = 0x05;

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

// "\\?\USB#VID_1D57&PID_FA60#...#{a5dcbf10-...}" for a USB device,
// "\\?\HID#VID_1D57&PID_FA60&MI_01#...&HIDRAW3#{4d1e55b2-...}" for a HID node on USB and
// "\\?\HID#{00001812-...}_Dev_VID&02045E_PID&0403_REV&0000_<address>#...#{4d1e55b2-...}" for one
// on Bluetooth. Empty when the values name no vendor and product.
std::string windowsDeviceName(const SysfsDeviceValues& values);

// The node a HID node name was built for, in upper case ("HIDRAW3"); empty for other names.
std::string nodeOfDeviceName(std::string_view name);

} // namespace kestrova
