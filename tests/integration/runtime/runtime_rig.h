#pragma once
// The program's connection runtime (page core, worker, discovery, Bluetooth transport) against
// the virtual mouse's faces, on one virtual clock. The test thread plays the main window's UI
// thread: run() moves time on in 10 ms steps, runs one pass of every listener, then delivers the
// posted messages and the timers that fell due, as the window would. With listener threads the
// listeners read on their own threads instead, as in the program, and their reads wait until a
// report comes or run() has moved time past their bound. The worker is the runtime's own thread;
// its pauses go through the clock it is given.

#include <atomic>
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
#include "sim/sim_cable.h"
#include "sim/sim_device_events.h"
#include "sim/sim_gatt.h"
#include "sim/sim_hid_api.h"
#include "sim/virtual_mouse.h"
#include "support/recording_controls.h"
#include "support/recording_target.h"
#include "support/temp_dir.h"

namespace kestrova::test {

inline constexpr Milliseconds kStep{10};

// The page's controls, as lines (support/recording_controls.h).
using ControlLog = RecordingView;

// Passes: run() runs one pass of every listener per step. Threads: each listener reads on its
// own thread. OnTheClock: a pass runs every 10 ms of virtual time on whichever thread moves the
// clock, so that a job's pauses on the worker read the acknowledgements it waits for; deliver()
// then waits for every job it starts, so that one thread at a time moves the clock.
enum class Listeners { Passes, Threads, OnTheClock };

// What the settings checks told the window, as lines: "verified <link>", "restored <link>",
// "failed <reason>" (reason "no answer" when the read-back did not answer in full).
class RecordingChecks final : public SettingsCheckListener {
public:
    void settingsVerified(Link link) override;
    void settingsRestored(Link link) override;
    void restoreFailed(std::optional<Delivery> reason) override;
    std::vector<std::string> lines() const;
    void clear();

private:
    void add(std::string line);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

std::string linkText(Link link);

struct RuntimeRig {
    // workerClock: the clock the worker pauses on; null means the rig's virtual clock.
    // Without a Bluetooth transport, ble stays null: a program with no GATT port.
    enum class Bluetooth { Transport, None };
    // With SettingsChecks::On the runtime checks and restores the mouse's settings, and the rig
    // plays the window's part: a mouse that connected triggers a check, the check's timer is
    // delivered, and what the checks found goes to `checks`.
    enum class SettingsChecks { Off, On };
    explicit RuntimeRig(Clock* workerClock = nullptr, Listeners listeners = Listeners::Passes,
                        Bluetooth bluetooth = Bluetooth::Transport, SettingsChecks settingsChecks = SettingsChecks::Off);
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
    std::vector<Link> linksOfAcceptedReports() const;

    ConnectionMode& mode() { return runtime->mode(); }
    // Null unless the rig was made with SettingsChecks::On.
    SettingsReconciler* reconciler() { return runtime->settingsCheck(); }

    TempDir dir;
    VirtualClock clock;
    VirtualMouse mouse{clock};
    SimCable cable{mouse};
    SimHidApi hid{mouse, clock};
    SimGatt gatt{mouse};
    SimDeviceEvents events{mouse};
    // The main window: posted messages wait for the next delivery; timers fall due on the clock.
    RecordingTarget window{clock};
    ControlLog view;
    RecordingChecks checks;
    std::unique_ptr<BleTransport> ble;
    std::unique_ptr<DeviceRuntime> runtime;
    std::unique_ptr<DeviceDiscovery> discovery;

private:
    void passOnTheClock();

    Listeners listeners_;
    bool closed_ = false;
    std::atomic<bool> passesStopped_{false};
};

} // namespace kestrova::test
