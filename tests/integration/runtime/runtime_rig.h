#pragma once
// The program's connection runtime (page core, worker, discovery, Bluetooth transport) against
// the virtual mouse's faces, on one virtual clock. The test thread plays the main window's UI
// thread: run() moves time on in 10 ms steps, runs one pass of every listener, then delivers the
// posted messages and the timers that fell due, as the window would. With listener threads the
// listeners read on their own threads instead, as in the program, and their reads wait until a
// report comes or run() has moved time past their bound. The worker is the runtime's own thread;
// its pauses go through the clock it is given.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "connection/ble_transport.h"
#include "connection/device_discovery.h"
#include "page/device_runtime.h"
#include "protocol/message_queue.h"
#include "sim/sim_cable.h"
#include "sim/sim_device_events.h"
#include "sim/sim_gatt.h"
#include "sim/sim_hid_api.h"
#include "sim/virtual_mouse.h"
#include "support/recording_controls.h"
#include "support/temp_dir.h"

namespace kestrova::test {

inline constexpr Milliseconds kStep{10};

// The main window: posted messages wait for the next delivery; timers fall due on the virtual
// clock and repeat until killed. Safe to call from any thread.
class ClockedWindow final : public MessageTarget {
public:
    explicit ClockedWindow(VirtualClock& clock) : clock_(clock) {}

    void post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void setTimer(unsigned id, unsigned milliseconds) override;
    void killTimer(unsigned id) override;

    bool timerRunning(unsigned id) const;
    std::optional<QueuedMessage> takeMessage();
    // The earliest timer due by now, re-armed for its next period; 0 when none is due.
    unsigned takeDueTimer();

private:
    struct Timer {
        Milliseconds due;
        Milliseconds period;
    };
    VirtualClock& clock_;
    mutable std::mutex mutex_;
    std::deque<QueuedMessage> messages_;
    std::map<unsigned, Timer> timers_;
};

// The page's controls, as lines (support/recording_controls.h).
using ControlLog = RecordingView;

enum class Listeners { Passes, Threads };

struct RuntimeRig {
    // workerClock: the clock the worker pauses on; null means the rig's virtual clock.
    // Without a Bluetooth transport, ble stays null: a program with no GATT port.
    enum class Bluetooth { Transport, None };
    explicit RuntimeRig(Clock* workerClock = nullptr, Listeners listeners = Listeners::Passes,
                        Bluetooth bluetooth = Bluetooth::Transport);
    ~RuntimeRig();
    RuntimeRig(const RuntimeRig&) = delete;
    RuntimeRig& operator=(const RuntimeRig&) = delete;

    // The page's start and the first enumeration, as the main window does them; from then on
    // plug and unplug events of the mouse reach the device-change handling.
    void start();
    // Moves time on by `duration` in 10 ms steps.
    void run(Milliseconds duration);
    // Steps until done() holds after a step; false if it did not within `limit`.
    bool runUntil(const std::function<bool()>& done, Milliseconds limit);
    // Delivers what was posted and the timers already due, without moving time on.
    void deliver();
    // Ends everything in the main window's order; safe to call more than once.
    void close();

    ProfileConfig record();
    ProfileConfig lastApplied();
    void editRecord(const std::function<void(ProfileConfig&)>& edit);
    // The selected record as pro.data holds it; nothing when it was never saved.
    // Once the background saves are written.
    std::optional<ProfileConfig> storedRecord();
    // What the mouse took, as the names its checks give the reports, in order.
    std::vector<std::string> acceptedReports() const;
    std::vector<LinkKind> linksOfAcceptedReports() const;

    ConnectionMode& mode() { return runtime->mode(); }

    TempDir dir;
    VirtualClock clock;
    VirtualMouse mouse{clock};
    SimCable cable{mouse};
    SimHidApi hid{mouse, clock};
    SimGatt gatt{mouse};
    SimDeviceEvents events{mouse};
    ClockedWindow window{clock};
    ControlLog view;
    std::unique_ptr<BleTransport> ble;
    std::unique_ptr<DeviceRuntime> runtime;
    std::unique_ptr<DeviceDiscovery> discovery;

private:
    Listeners listeners_;
    bool closed_ = false;
};

} // namespace kestrova::test
