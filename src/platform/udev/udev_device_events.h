#pragma once
// Device arrivals and removals from a libudev monitor, handed on with names in the Windows
// device-interface form (device_name.h): one per USB device and one per HID node, as Windows
// announces a USB device and each of its HID collections.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "connection/device_events.h"
#include "platform/udev/device_change_names.h"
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
    DeviceChangeNames names_; // used by the thread while it runs
    std::string error_;
    std::string group_;
};

} // namespace kestrova
