#pragma once
// The key that pairs the HID collections of one physical receiver. For a Linux node
// ("/dev/hidrawN") it is the sysfs path of the node's USB device, found with libudev from the
// node's device number; for a Bluetooth node, which has no USB device, the address its hid device
// reports (HID_UNIQ). A path in the Windows form keeps the '&' rule (windowsInstanceKey).
// Fits InstanceKeyRule (connection/device_slot.h).

#include <string>

namespace kestrova {

std::string hidInstanceKey(const std::string& path);

// The Linux rule alone; empty when the path is not a hidraw character device. A node on another
// bus, or a Bluetooth node without an address, gets the sysfs path of its hid device.
std::string hidrawNodeInstanceKey(const std::string& nodePath);

} // namespace kestrova
