#pragma once
// A libudev monitor socket for a few subsystems. Where udevd runs, events are taken from the
// "udev" group, after udevd has applied its rules (permissions included); where it does not
// (containers, CI), libudev would hear nothing there, so the "kernel" group is used instead.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/udev/udev_handles.h"

namespace kestrova {

inline constexpr const char* kUdevControlSocket = "/run/udev/control";

bool udevdRunning(const std::filesystem::path& controlSocket = kUdevControlSocket);
std::string_view monitorGroup(bool udevdIsRunning);

class UdevMonitor {
public:
    // Opens and enables the monitor; ok() says whether it worked, error() why not.
    explicit UdevMonitor(std::span<const char* const> subsystems,
                         const std::filesystem::path& controlSocket = kUdevControlSocket);

    bool ok() const { return monitor_ != nullptr; }
    const std::string& error() const { return error_; }
    std::string_view group() const { return group_; }
    udev* context() const { return udev_.get(); }
    // Readable when an event is pending; the socket does not block.
    int fd() const;
    // The next pending event, or null.
    UdevDevice receive();

private:
    UdevContext udev_;
    UdevMonitorHandle monitor_;
    std::string group_;
    std::string error_;
};

} // namespace kestrova
