#pragma once
// The key that pairs the HID collections of one physical receiver. For a Linux node
// ("/dev/hidrawN") it is the sysfs path of the node's USB device, found with libudev from the
// node's device number; for a Bluetooth node, which has no USB device, the address its hid device
// reports (HID_UNIQ). A node with neither (a device made through uhid, say) is keyed by its
// physical path without the interface ("usb-0000:00:14.0-2" of ".../input1"), which the
// interfaces of one USB device share. HidrawHidApi gives it with every collection it lists.

#include <string>
#include <string_view>

namespace kestrova {

// Empty when the path is not a hidraw character device. A node without a USB device, address or
// physical path gets the sysfs path of its hid device.
std::string hidrawNodeInstanceKey(const std::string& nodePath);

// A hid device's HID_PHYS without its last "/inputN" piece; empty for an empty one.
std::string physicalDeviceOf(std::string_view phys);

} // namespace kestrova
