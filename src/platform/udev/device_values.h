#pragma once
// What sysfs and the kernel's uevent say about a udev device, gathered for device_identity.h. Only
// kernel values are read (sysattrs and the uevent of the device and its parents), never
// properties that only udevd adds, so that the values are the same with and without udevd.

#include <libudev.h>

#include "platform/udev/device_identity.h"

namespace kestrova {

SysfsDeviceValues sysfsValuesOf(udev_device* device);

} // namespace kestrova
