#pragma once
// The virtual mouse's receivers (and its Bluetooth presence) as hidapi shows them: every plugged
// receiver lists its HID collections, each under a node name of its own and with the receiver's
// instance key; each open handle has its own queue of input reports. In test mode a read that has
// to wait moves the virtual clock on instead of sleeping, so that timed answers can arrive while
// it waits. In real-time mode (--simulate) a pump keeps the virtual clock in step with the steady
// clock, so a read waits real time for a report instead; moving the clock on there would let the
// mouse's time run ahead of real time.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "protocol/hid_api.h"
#include "sim/virtual_mouse.h"

namespace kestrova {

enum class SimWaiting {
    VirtualTime, // a waiting read moves the virtual clock on in 1 ms steps
    RealTime,    // a waiting read waits real time for a report; the clock is left alone
    SharedClock, // a waiting read waits for a report until another thread has moved the virtual
                 // clock past its bound (tests with listener threads)
};

class SimHidApi final : public HidApi, private MouseObserver {
public:
    SimHidApi(VirtualMouse& mouse, VirtualClock& clock);
    ~SimHidApi() override;
    SimHidApi(const SimHidApi&) = delete;
    SimHidApi& operator=(const SimHidApi&) = delete;

    int init() override;
    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    HidHandle openPath(const std::string& path) override;
    void close(HidHandle handle) override;
    int setNonblocking(HidHandle handle, bool nonblocking) override;
    int read(HidHandle handle, std::span<std::uint8_t> buffer) override;
    int readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int milliseconds) override;
    // In real-time mode the wait ends only with a report, an unplug, a close or the stop; in the
    // other modes it is bounded by `stopBoundMs` of virtual time, as the tests' listeners expect.
    int readUntilStopped(HidHandle handle, std::span<std::uint8_t> buffer, const std::stop_token& stop,
                         int stopBoundMs) override;
    int write(HidHandle handle, std::span<const std::uint8_t> data) override;
    int sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data) override;
    int getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer) override;

    // How long a blocking read waits (in virtual or real time) before it gives up with 0.
    void setBlockingReadLimit(Milliseconds limit);
    // VirtualTime unless told otherwise.
    void setWaiting(SimWaiting waiting);
    std::size_t openHandles() const;
    std::size_t pendingReports(HidHandle handle) const;

private:
    struct OpenCollection {
        SimLink link;
        CollectionRole role = CollectionRole::Other;
        bool nonblocking = false;
        bool gone = false;
        std::deque<std::vector<std::uint8_t>> queue;
        // Reads waiting on this handle on the virtual clock.
        int virtualWaits = 0;
        // Reads of this handle wait on it for a report, an unplug, a close or (listeners) a stop
        // request. One per handle, as a device node has: a report for one receiver wakes no
        // reader of another.
        std::shared_ptr<std::condition_variable_any> changed = std::make_shared<std::condition_variable_any>();
    };
    using Signal = std::shared_ptr<std::condition_variable_any>;

    void receiverReport(int receiver, CollectionRole role, const std::vector<std::uint8_t>& report) override;
    void receiverPlugged(const ReceiverInfo& receiver, bool plugged) override;
    void bluetoothPresence(bool up) override;

    // The handle's link when it is open on a collection of `role` of a `kind`-like receiver.
    std::optional<SimLink> target(HidHandle handle, CollectionRole role, bool (*kindTest)(Link)) const;
    // -1: no such handle or the device is gone; 0: nothing queued; else the bytes copied.
    int take(HidHandle handle, std::span<std::uint8_t> buffer, bool shortRead);
    int takeLocked(HidHandle handle, std::span<std::uint8_t> buffer, bool shortRead);
    int wait(HidHandle handle, std::span<std::uint8_t> buffer, Milliseconds limit);
    int waitRealTime(HidHandle handle, std::span<std::uint8_t> buffer, Milliseconds limit);
    int waitSharedClock(HidHandle handle, std::span<std::uint8_t> buffer, Milliseconds limit);
    int waitVirtualTime(HidHandle handle, std::span<std::uint8_t> buffer, Milliseconds limit);
    // Lock held: another handle's waiting read has a report it has not taken yet.
    bool readerBehind(HidHandle handle) const;
    // Lock held: a report, an unplug or a close ends a wait.
    bool waitOver(HidHandle handle) const;
    // Lock held: what a read of `handle` waits on; nothing for a handle that is not open.
    Signal signalOf(HidHandle handle) const;
    static void notify(const std::vector<Signal>& waiters);

    VirtualMouse& mouse_;
    VirtualClock& clock_;
    mutable std::mutex mutex_;
    std::map<HidHandle, OpenCollection> handles_;
    HidHandle nextHandle_ = 0x100;
    Milliseconds blockingReadLimit_{5000};
    SimWaiting waiting_ = SimWaiting::VirtualTime;
};

} // namespace kestrova
