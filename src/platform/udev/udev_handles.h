#pragma once
// Owning pointers for libudev objects, so that every reference taken is dropped exactly once.

#include <libudev.h>

#include <memory>

namespace kestrova {

struct UdevUnref {
    void operator()(udev* p) const { udev_unref(p); }
    void operator()(udev_monitor* p) const { udev_monitor_unref(p); }
    void operator()(udev_device* p) const { udev_device_unref(p); }
    void operator()(udev_enumerate* p) const { udev_enumerate_unref(p); }
};

using UdevContext = std::unique_ptr<udev, UdevUnref>;
using UdevMonitorHandle = std::unique_ptr<udev_monitor, UdevUnref>;
using UdevDevice = std::unique_ptr<udev_device, UdevUnref>;
using UdevEnumerate = std::unique_ptr<udev_enumerate, UdevUnref>;

} // namespace kestrova
