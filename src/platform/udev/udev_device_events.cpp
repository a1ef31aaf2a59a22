/*
 * Reports device arrivals and removals to a handler from a thread of its own. start opens the
 * monitor, notes the devices already present and launches the thread, which sleeps in poll until
 * the monitor or the wake event is readable. Each uevent goes through changes_, and a resulting
 * change goes to the handler. No lock guards monitor_, changes_ and handler_: start and stop alter
 * them only while no thread runs.
 */
#include "platform/udev/udev_device_events.h"

#include <poll.h>

#include <array>
#include <cerrno>

#include "common/thread_name.h"
#include "platform/udev/device_values.h"

namespace kestrova {

namespace {

// Serves both the monitor's filter and the listing of present devices, so that the two cover the
// same subsystems.
constexpr std::array<const char*, 2> kSubsystems{"usb", "hidraw"};

} // namespace

UdevDeviceEvents::UdevDeviceEvents(std::filesystem::path controlSocket) : controlSocket_(std::move(controlSocket)) {}

UdevDeviceEvents::~UdevDeviceEvents() { stop(); }

bool UdevDeviceEvents::start(Handler handler)
{
    // Ends an earlier run first: assigning to thread_ while it is still joinable would terminate
    // the program.
    stop();
    error_.clear();
    if (!wake_.ok()) {
        error_ = "cannot create the monitor's wake-up event";
        return false;
    }
    auto monitor = std::make_unique<UdevMonitor>(kSubsystems, controlSocket_);
    group_ = std::string(monitor->group());
    if (!monitor->ok()) {
        error_ = monitor->error();
        return false;
    }
    monitor_ = std::move(monitor);
    handler_ = std::move(handler);
    // The monitor already queues events, so a device that appears now is either listed here
    // or arrives through the monitor.
    rememberPresentDevices();
    // stop leaves the flag set and may leave the wake event signalled; both must be reset before
    // the thread starts, or it would end at once.
    wake_.clear();
    stopRequested_ = false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void UdevDeviceEvents::stop()
{
    if (thread_.joinable()) {
        // The flag goes before the signal, so the woken thread finds it set. The flag alone would
        // not do, as poll waits without a time limit.
        stopRequested_ = true;
        wake_.signal();
        thread_.join();
    }
    monitor_.reset();
    changes_.clear();
}

void UdevDeviceEvents::rememberPresentDevices()
{
    UdevEnumerate list(udev_enumerate_new(monitor_->context()));
    // A failed listing does not fail start; events still arrive, just without the earlier devices
    // being remembered.
    if (!list)
        return;
    for (const char* subsystem : kSubsystems)
        udev_enumerate_add_match_subsystem(list.get(), subsystem);
    if (udev_enumerate_scan_devices(list.get()) < 0)
        return;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list.get()))
    {
        UdevDevice device(udev_device_new_from_syspath(monitor_->context(), udev_list_entry_get_name(entry)));
        // A device may vanish between the scan and this call.
        if (!device)
            continue;
        if (const char* devpath = udev_device_get_devpath(device.get()))
            changes_.remember(devpath, sysfsValuesOf(device.get()));
    }
}

void UdevDeviceEvents::run()
{
    nameThisThread("device-events");
    std::array<pollfd, 2> fds{{{monitor_->fd(), POLLIN, 0}, {wake_.fd(), POLLIN, 0}}};
    while (!stopRequested_) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (stopRequested_)
            break;
        if (fds[1].revents & POLLIN)
            wake_.clear();
        // An invalid descriptor would make poll return immediately each time, so the loop would
        // spin.
        if (fds[0].revents & POLLNVAL)
            break;
        // POLLERR is an overrun of the socket's buffer: receiving clears it; what was lost is lost.
        if (fds[0].revents & (POLLIN | POLLERR)) {
            // Takes events until none is pending, so that one wake-up can serve several.
            while (UdevDevice device = monitor_->receive()) {
                const char* action = udev_device_get_action(device.get());
                const char* devpath = udev_device_get_devpath(device.get());
                if (!action || !devpath)
                    continue;
                const auto change = changes_.onUevent(action, devpath, sysfsValuesOf(device.get()));
                if (change && handler_)
                    handler_(*change);
            }
        }
    }
}

} // namespace kestrova
