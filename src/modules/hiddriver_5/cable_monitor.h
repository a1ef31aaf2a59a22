#pragma once
// The cable module's monitor thread: it watches the cable's HID nodes come and go (udev) and
// reads the cable's status packets, and posts both to the program. One poll() waits on the udev
// socket, the status node and a wake-up event, so stopping is immediate.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "modules/hiddriver_5/cable_presence.h"
#include "modules/hiddriver_5/hiddriver_5.h"
#include "platform/udev/udev_monitor.h"
#include "platform/udev/wake_event.h"

namespace kestrova {

struct MonitorTarget {
    KestrovaPostFn post = nullptr;
    void* context = nullptr;
    unsigned eventMessage = 0; // status packets
    unsigned stateMessage = 0; // arrival (wParam 1) and removal (wParam 0)
};

class CableMonitor {
public:
    CableMonitor(MonitorTarget target, std::uint16_t vendorId, std::uint16_t productId);
    // Stops the thread; no post happens after it returns.
    ~CableMonitor();
    CableMonitor(const CableMonitor&) = delete;
    CableMonitor& operator=(const CableMonitor&) = delete;

    // Reads status packets from this node from now on; empty stops reading. Any thread.
    void readStatusFrom(std::string node);

private:
    void rememberPresentNodes();
    bool isCableNode(udev_device* device) const;
    void run();
    void handlePlugEvent(udev_device* device);
    void followStatusNode();
    void readStatusPackets();
    void closeStatusNode();
    void post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) const;

    const MonitorTarget target_;
    const std::uint16_t vendorId_;
    const std::uint16_t productId_;
    UdevMonitor udev_;
    WakeEvent wake_;
    std::atomic<bool> stopRequested_{false};

    std::mutex wantedMutex_;
    std::string wantedNode_;        // guarded by wantedMutex_
    unsigned wantedGeneration_ = 0; // guarded by wantedMutex_; a new request reopens the node

    // Owned by the thread.
    CablePresence presence_;
    unsigned followedGeneration_ = 0;
    int statusFd_ = -1;

    std::thread thread_; // last: starts after everything above exists
};

} // namespace kestrova
