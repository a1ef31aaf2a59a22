#pragma once
// Device arrivals and removals from a libudev monitor, handed on as device changes
// (device_identity.h): one per USB device and one per HID node of known ids.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "connection/device_events.h"
#include "platform/udev/uevent_changes.h"
#include "platform/udev/udev_monitor.h"
#include "platform/udev/wake_event.h"

namespace kestrova {

class UdevDeviceEvents final : public DeviceEvents {
public:
    explicit UdevDeviceEvents(std::filesystem::path controlSocket = kUdevControlSocket);
    ~UdevDeviceEvents() override;
    UdevDeviceEvents(const UdevDeviceEvents&) = delete;
    UdevDeviceEvents& operator=(const UdevDeviceEvents&) = delete;

    // False when no monitor could be opened; error() then says why. The handler runs on the
    // monitor's thread. start, stop and error belong to one thread, never the handler's.
    bool start(Handler handler) override;
    void stop() override;

    bool running() const { return thread_.joinable(); }
    const std::string& error() const { return error_; }
    // "udev" or "kernel" once a monitor was opened.
    const std::string& group() const { return group_; }

private:
    void rememberPresentDevices();
    void run();

    std::filesystem::path controlSocket_;
    Handler handler_;
    WakeEvent wake_;
    std::atomic<bool> stopRequested_{false};
    std::unique_ptr<UdevMonitor> monitor_; // used by the thread while it runs
    std::thread thread_;
    UeventChanges changes_; // used by the thread while it runs
    std::string error_;
    std::string group_;
};

} // namespace kestrova
