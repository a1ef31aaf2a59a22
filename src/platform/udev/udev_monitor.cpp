/*
 * Opens a libudev monitor for the given subsystems and hands out the devices it reports. The
 * constructor stores the monitor only after each step has worked, so a null monitor_ means
 * failure, and fd and receive then give -1 and null.
 */
#include "platform/udev/udev_monitor.h"

#include <cerrno>
#include <cstring>

namespace kestrova {

bool udevdRunning(const std::filesystem::path& controlSocket)
{
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as absent instead of throwing.
    return std::filesystem::exists(controlSocket, ec);
}

std::string_view monitorGroup(bool udevdIsRunning) { return udevdIsRunning ? "udev" : "kernel"; }

UdevMonitor::UdevMonitor(std::span<const char* const> subsystems, const std::filesystem::path& controlSocket)
    : udev_(udev_new()), group_(monitorGroup(udevdRunning(controlSocket)))
{
    if (!udev_) {
        error_ = "cannot create a udev context";
        return;
    }
    UdevMonitorHandle monitor(udev_monitor_new_from_netlink(udev_.get(), group_.c_str()));
    if (!monitor) {
        error_ = "cannot open a udev monitor on the \"" + group_ + "\" netlink group: " + std::strerror(errno);
        return;
    }
    // The filters come before enabling, which is when libudev puts them on the socket.
    for (const char* subsystem : subsystems) {
        if (udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), subsystem, nullptr) < 0) {
            error_ = std::string("cannot filter the udev monitor for ") + subsystem;
            return;
        }
    }
    // The error comes back as a negative errno value, hence the changed sign for strerror.
    if (const int rc = udev_monitor_enable_receiving(monitor.get()); rc < 0) {
        error_ = "cannot listen on the \"" + group_ + "\" netlink group: " + std::strerror(-rc);
        return;
    }
    monitor_ = std::move(monitor);
}

int UdevMonitor::fd() const { return monitor_ ? udev_monitor_get_fd(monitor_.get()) : -1; }

UdevDevice UdevMonitor::receive()
{
    if (!monitor_)
        return nullptr;
    return UdevDevice(udev_monitor_receive_device(monitor_.get()));
}

} // namespace kestrova
