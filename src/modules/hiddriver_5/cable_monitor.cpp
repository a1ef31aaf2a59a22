/*
 * Watches for the cable device being plugged in or removed, reads status packets from one of its
 * nodes and posts both as messages to the target. A single thread sleeps in poll on the udev
 * socket, a wake-up event and the status node. Callers never touch the status node: they leave the
 * wanted path under a mutex and signal, and the thread opens and closes it. The nodes already
 * present are recorded before the thread starts.
 */
#include "modules/hiddriver_5/cable_monitor.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "common/thread_name.h"
#include "modules/hiddriver_5/cable_status.h"
#include "platform/udev/device_values.h"

namespace kestrova {

namespace {

constexpr std::array<const char*, 1> kSubsystems{"hidraw"};
constexpr std::size_t kStatusBufferSize = 100;

} // namespace

CableMonitor::CableMonitor(MonitorTarget target, std::uint16_t vendorId, std::uint16_t productId)
    : target_(target), vendorId_(vendorId), productId_(productId), udev_(kSubsystems)
{
    // The socket already queues events, so a node appearing meanwhile is listed or announced.
    rememberPresentNodes();
    // Without its wake-up event the thread could never be stopped, so it does not start.
    if (wake_.ok())
        thread_ = std::thread([this] { run(); });
}

CableMonitor::~CableMonitor()
{
    // Set before the signal: the other way round, the thread could wake, see no request and go
    // back to sleep for good. The status node is closed after the join, when nothing can be
    // reading it.
    stopRequested_ = true;
    wake_.signal();
    if (thread_.joinable())
        thread_.join();
    closeStatusNode();
}

void CableMonitor::readStatusFrom(std::string node)
{
    {
        std::lock_guard lock(wantedMutex_);
        wantedNode_ = std::move(node);
        // The count makes a repeated path a new request, so a node that was closed after an error
        // can be opened again under the same name. Of several requests made before the thread
        // looks, the last one counts.
        ++wantedGeneration_;
    }
    wake_.signal();
}

bool CableMonitor::isCableNode(udev_device* device) const
{
    const auto ids = deviceIds(sysfsValuesOf(device));
    return ids && ids->vendorId == vendorId_ && ids->productId == productId_;
}

// Nothing is posted for these nodes. They are stored by devpath, the key that plug events carry
// too, so a later removal finds them.
void CableMonitor::rememberPresentNodes()
{
    if (!udev_.ok())
        return;
    UdevEnumerate list(udev_enumerate_new(udev_.context()));
    if (!list || udev_enumerate_add_match_subsystem(list.get(), kSubsystems[0]) < 0 ||
        udev_enumerate_scan_devices(list.get()) < 0)
        return;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list.get()))
    {
        UdevDevice device(udev_device_new_from_syspath(udev_.context(), udev_list_entry_get_name(entry)));
        if (device && isCableNode(device.get()))
            if (const char* devpath = udev_device_get_devpath(device.get()))
                presence_.present(devpath);
    }
}

void CableMonitor::run()
{
    nameThisThread("cable-monitor");
    constexpr std::size_t kUdev = 0, kWake = 1, kStatus = 2;
    std::array<pollfd, 3> fds{};
    while (!stopRequested_) {
        // Done before fds is filled, so that poll gets the descriptor of the node now wanted.
        followStatusNode();
        fds[kUdev] = {udev_.fd(), POLLIN, 0};
        fds[kWake] = {wake_.fd(), POLLIN, 0};
        fds[kStatus] = {statusFd_, POLLIN, 0}; // a negative fd is skipped by poll
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (stopRequested_)
            break;
        // Cleared before the next pass reads the request; one that arrives later signals again and
        // is not lost.
        if (fds[kWake].revents & POLLIN)
            wake_.clear();
        // Waiting data is read before a hang-up is acted on. A failed node without data must be
        // closed, or poll would return at once on every pass.
        if (fds[kStatus].revents & POLLIN)
            readStatusPackets();
        else if (fds[kStatus].revents & (POLLERR | POLLHUP | POLLNVAL))
            closeStatusNode();
        // POLLERR is an overrun of the socket's buffer: receiving clears it.
        if (fds[kUdev].revents & (POLLIN | POLLERR)) {
            while (UdevDevice device = udev_.receive())
                handlePlugEvent(device.get());
        }
    }
}

void CableMonitor::handlePlugEvent(udev_device* device)
{
    const char* action = udev_device_get_action(device);
    const char* devpath = udev_device_get_devpath(device);
    if (!action || !devpath)
        return;
    const std::string_view what = action;
    // The ids are looked up for an add only; a removal is matched by its devpath, as the device's
    // sysfs values may be gone.
    const bool cableNode = what == "add" && isCableNode(device);
    if (const auto state = presence_.onUevent(what, devpath, cableNode))
        post(target_.stateMessage, *state, 0);
}

void CableMonitor::followStatusNode()
{
    std::string node;
    {
        std::lock_guard lock(wantedMutex_);
        if (wantedGeneration_ == followedGeneration_)
            return;
        followedGeneration_ = wantedGeneration_;
        // Copied so that the open below runs without the lock and readStatusFrom need not wait for
        // it.
        node = wantedNode_;
    }
    // An empty path just ends the reading. A failed open leaves -1, which poll skips, and is not
    // tried again until the next request.
    closeStatusNode();
    if (!node.empty())
        statusFd_ = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void CableMonitor::readStatusPackets()
{
    std::array<std::uint8_t, kStatusBufferSize> buffer{};
    // Each hidraw read returns one report, so the loop goes on until the queue is empty. This
    // relies on O_NONBLOCK: a blocking read would hold up plug events and the stop request.
    for (;;) {
        const ssize_t got = ::read(statusFd_, buffer.data(), buffer.size());
        if (got > 0) {
            const auto report = std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got));
            if (const auto message = statusPostOf(report))
                post(target_.eventMessage, message->wParam, message->lParam);
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // The node went away (or ended): wait for the next open of the feature device.
        closeStatusNode();
        return;
    }
}

void CableMonitor::closeStatusNode()
{
    if (statusFd_ >= 0)
        ::close(statusFd_);
    // Makes a second close harmless.
    statusFd_ = -1;
}

void CableMonitor::post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) const
{
    if (target_.post)
        target_.post(target_.context, message, wParam, lParam);
}

} // namespace kestrova
