#pragma once
// The runtime kestrova-ctl builds for --simulate, put together for measuring: the virtual mouse in
// real time, the page core, the worker, discovery with its listener threads on the steady clock,
// and a GUI-less event loop served on a thread of its own. Around it, probes: a clock that adds
// up the pauses the worker asks for (and still sleeps them), a status sink and a page view that
// stamp when a status packet reaches them, a mouse observer that stamps when the mouse sends one,
// and the CPU time of each thread the rig started.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "connection/device_discovery.h"
#include "page/device_runtime.h"
#include "platform/event_loop.h"
#include "sim/simulated_devices.h"
#include "support/temp_dir.h"

namespace kestrova::bench {

using SteadyTime = std::chrono::steady_clock::time_point;

// Sleeps for real and adds up what it was asked for, and how long the work between two pauses
// took at most. Used by one thread (the worker) at a time.
class PauseSummingClock final : public Clock {
public:
    Milliseconds now() override { return real_.now(); }
    void sleepFor(Milliseconds duration) override;

    Milliseconds requested() const { return Milliseconds{requestedMs_.load()}; }
    int pauses() const { return pauses_.load(); }
    std::chrono::microseconds longestGap() const { return std::chrono::microseconds{longestGapUs_.load()}; }
    // When the last pause ended.
    SteadyTime lastWake() const;
    void reset();

private:
    SteadyClock real_;
    std::atomic<long long> requestedMs_{0};
    std::atomic<int> pauses_{0};
    std::atomic<long long> longestGapUs_{0};
    mutable std::mutex mutex_;
    std::optional<SteadyTime> lastWake_;
};

// The last time something happened, and how often it did; written by one thread, read by another.
class Stamp {
public:
    void mark();
    int count() const { return count_.load(); }
    // The time of the count-th mark, when it has been reached.
    std::optional<SteadyTime> timeOf(int count) const;

private:
    mutable std::mutex mutex_;
    std::vector<SteadyTime> times_;
    std::atomic<int> count_{0};
};

// The page's reactions, of which only the DPI stage selections are stamped.
class StampingView final : public NullPageView {
public:
    Stamp stageSelected;

    void showStage(int stage) override;
};

// Stamps every 2.4 GHz status word on its way from a listener to the page.
class StampingSink final : public StatusSink {
public:
    Stamp decoded24;

    void forwardTo(StatusSink* page) { page_.store(page); }

    void decodeStatusWord24(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusWordBle(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusWord4kA(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusBytes4kB(std::span<const std::uint8_t> report) override;
    void switch24(bool on) override;
    void set4kConnected(Link family, bool on) override;
    void bleSwitch(bool on) override;
    void bleDeviceChange(const DeviceChange& change) override;
    void bleNotification(std::span<const std::uint8_t> value) override;

private:
    std::atomic<StatusSink*> page_{nullptr};
};

// Stamps every input report the mouse sends to a receiver's input collection.
class SendStamp final : public MouseObserver {
public:
    Stamp sent;
    void receiverReport(int receiver, CollectionRole role, const std::vector<std::uint8_t>& report) override;
};

// Stamps what the settings checks tell: verified (held or restored), restored, failed.
class StampingChecks final : public SettingsCheckListener {
public:
    Stamp verified;
    Stamp restored;
    Stamp failed;
    void settingsVerified(Link) override { verified.mark(); }
    void settingsRestored(Link) override { restored.mark(); }
    void restoreFailed(std::optional<Delivery>) override { failed.mark(); }
};

struct ThreadCpu {
    std::string name;
    pid_t tid = 0;
    std::chrono::nanoseconds cpu{0};
};

// CPU time of this whole process from /proc/self/stat (utime + stime).
std::chrono::nanoseconds processCpuTime();

class RuntimeRig {
public:
    // connections: as --simulate takes them; the program's side is started and enumerated.
    // With settingsChecks the runtime checks the settings as the program does (a mouse that connected
    // triggers a check) and what the checks tell goes to checks().
    explicit RuntimeRig(const std::vector<Link>& connections, bool settingsChecks = false);
    ~RuntimeRig();
    RuntimeRig(const RuntimeRig&) = delete;
    RuntimeRig& operator=(const RuntimeRig&) = delete;

    // True once the connections asked for are up (the receivers bound by a status packet).
    bool waitUntilUp(const std::vector<Link>& connections, std::chrono::milliseconds limit);

    // A full apply of `record`, returning once the worker has finished the job.
    void fullApply(const ProfileConfig& record);

    // CPU time so far of each thread the rig started, named by what started it.
    std::vector<ThreadCpu> threadCpu() const;
    std::size_t listenerThreads() const;

    SimulatedDevices& sim() { return *sim_; }
    DeviceRuntime& runtime() { return *runtime_; }
    PauseSummingClock& workerClock() { return workerClock_; }
    StampingView& view() { return view_; }
    StampingSink& sink() { return sink_; }
    StampingChecks& checks() { return checks_; }

private:
    void labelNewThreads(const std::string& name);

    test::TempDir scratch_;
    std::vector<pid_t> knownThreads_;
    std::vector<std::pair<std::string, pid_t>> labelled_;

    EventLoop loop_;
    StampingView view_;
    StampingSink sink_;
    StampingChecks checks_;
    PauseSummingClock workerClock_;
    std::unique_ptr<SimulatedDevices> sim_;
    std::unique_ptr<DeviceRuntime> runtime_;
    std::unique_ptr<DeviceDiscovery> discovery_;
    std::atomic<bool> stopping_{false};
    std::thread loopThread_;
};

} // namespace kestrova::bench
