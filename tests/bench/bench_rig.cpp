/*
 * Joins a simulated mouse, the device runtime, discovery and an event loop in one process, and
 * times them with probes placed in their paths. Status words pass from discovery through
 * StampingSink to the page, while messages and timers are handled on the loop thread. The worker
 * sleeps on PauseSummingClock, which separates the pauses asked for from the work between them.
 * Threads are told apart by listing /proc/self/task after each construction step, so the order of
 * the steps decides the labels. Teardown joins the loop thread before releasing the objects its
 * handlers use.
 */
#include "bench_rig.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/messages.h"
#include "page/windowless_delivery.h"
#include "profiles/profile_defaults.h"
#include "support/disk_store_files.h"

namespace kestrova::bench {

namespace {

std::vector<pid_t> currentThreads()
{
    std::vector<pid_t> tids;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(dir)) {
            // Skips "." and "..", on which stol would throw.
            if (entry->d_name[0] != '.')
                tids.push_back(static_cast<pid_t>(std::stol(entry->d_name)));
        }
        ::closedir(dir);
    }
    // labelNewThreads searches this list with binary_search, which needs it sorted.
    std::sort(tids.begin(), tids.end());
    return tids;
}

// utime and stime (fields 14 and 15) of a stat line; the command name in field 2 may hold
// spaces, so fields are counted from its closing parenthesis.
std::chrono::nanoseconds statCpuTime(const std::string& statPath)
{
    std::ifstream in(statPath);
    std::string line;
    std::getline(in, line);
    // The last parenthesis is the right one, since the command name may contain some itself. An
    // unreadable file leaves the line empty and ends here with zero.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    // Two characters on, past ") ", the next field is number 3, which is where the loop starts
    // counting.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14)
            utime = std::stoll(field);
        if (n == 15)
            stime = std::stoll(field);
    }
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // Multiplying before dividing keeps fractions of a second: 7 ticks at 100 per second give
    // 70,000,000 ns, not 0.
    return std::chrono::nanoseconds{(utime + stime) * 1'000'000'000LL / (ticks > 0 ? ticks : 100)};
}

// A thread's run time in nanoseconds (first field of schedstat); finer than the ticks of stat.
std::chrono::nanoseconds schedRunTime(pid_t tid)
{
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    long long ns = 0;
    if (in >> ns)
        return std::chrono::nanoseconds{ns};
    // Taken when schedstat can't be read. A thread that has ended has neither file, so it comes
    // out as zero.
    return statCpuTime("/proc/self/task/" + std::to_string(tid) + "/stat");
}

} // namespace

void PauseSummingClock::sleepFor(Milliseconds duration)
{
    const SteadyTime start = std::chrono::steady_clock::now();
    {
        // The lock is dropped again before the sleep, so lastWake() and reset() on another thread
        // don't wait out the pause. The first pause after a reset has no earlier wake and records
        // no gap.
        std::lock_guard lock(mutex_);
        if (lastWake_) {
            const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(start - *lastWake_).count();
            longestGapUs_ = std::max(longestGapUs_.load(), static_cast<long long>(gap));
        }
    }
    requestedMs_ += duration.count();
    ++pauses_;
    real_.sleepFor(duration);
    std::lock_guard lock(mutex_);
    lastWake_ = std::chrono::steady_clock::now();
}

SteadyTime PauseSummingClock::lastWake() const
{
    std::lock_guard lock(mutex_);
    // Without a pause since the last reset this is the clock's epoch, so subtract from it only
    // after at least one pause.
    return lastWake_.value_or(SteadyTime{});
}

void PauseSummingClock::reset()
{
    // Forgetting the last wake keeps the idle time between two jobs out of the longest gap.
    // sleepFor adds to its sums outside the lock, so reset only while the worker is idle.
    std::lock_guard lock(mutex_);
    requestedMs_ = 0;
    pauses_ = 0;
    longestGapUs_ = 0;
    lastWake_.reset();
}

void Stamp::mark()
{
    // Taken before the lock, so that waiting for a reader doesn't delay the stamp.
    const SteadyTime now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    times_.push_back(now);
    // Stored after the time is in the list: whoever sees count() reach n can get timeOf(n).
    count_.store(static_cast<int>(times_.size()));
}

std::optional<SteadyTime> Stamp::timeOf(int count) const
{
    std::lock_guard lock(mutex_);
    // Counting starts at 1: after three marks timeOf(3) is times_[2], while 0 and 4 give nothing.
    if (count < 1 || static_cast<std::size_t>(count) > times_.size())
        return std::nullopt;
    return times_[static_cast<std::size_t>(count - 1)];
}

void StampingView::showStage(int) { stageSelected.mark(); }

void StampingSink::decodeStatusWord24(std::uint16_t codeWord, std::uint16_t valueWord)
{
    // Marked before forwarding, so the page's own work isn't in the time, and marked even when no
    // page is set.
    decoded24.mark();
    // The pointer is loaded once, so the test and the call see the same page. Clearing it doesn't
    // wait for a call under way.
    if (StatusSink* page = page_.load())
        page->decodeStatusWord24(codeWord, valueWord);
}

void StampingSink::decodeStatusWordBle(std::uint16_t codeWord, std::uint16_t valueWord)
{
    if (StatusSink* page = page_.load())
        page->decodeStatusWordBle(codeWord, valueWord);
}

void StampingSink::decodeStatusWord4kA(std::uint16_t codeWord, std::uint16_t valueWord)
{
    if (StatusSink* page = page_.load())
        page->decodeStatusWord4kA(codeWord, valueWord);
}

void StampingSink::decodeStatusBytes4kB(std::span<const std::uint8_t> report)
{
    if (StatusSink* page = page_.load())
        page->decodeStatusBytes4kB(report);
}

void StampingSink::switch24(bool on)
{
    if (StatusSink* page = page_.load())
        page->switch24(on);
}

void StampingSink::set4kConnected(Link family, bool on)
{
    if (StatusSink* page = page_.load())
        page->set4kConnected(family, on);
}

void StampingSink::bleSwitch(bool on)
{
    if (StatusSink* page = page_.load())
        page->bleSwitch(on);
}

void StampingSink::bleDeviceChange(const DeviceChange& change)
{
    if (StatusSink* page = page_.load())
        page->bleDeviceChange(change);
}

void StampingSink::bleNotification(std::span<const std::uint8_t> value)
{
    if (StatusSink* page = page_.load())
        page->bleNotification(value);
}

void SendStamp::receiverReport(int, CollectionRole role, const std::vector<std::uint8_t>&)
{
    // The receiver number is ignored, so the marks of several receivers form one sequence.
    if (role == CollectionRole::Input)
        sent.mark();
}

std::chrono::nanoseconds processCpuTime() { return statCpuTime("/proc/self/stat"); }

RuntimeRig::RuntimeRig(const std::vector<Link>& connections, bool settingsChecks) : knownThreads_(currentThreads())
{
    sim_ = std::make_unique<SimulatedDevices>(connections);
    // knownThreads_ was filled before this step, so threads the caller already had get no label.
    labelNewThreads("pump");

    runtime_ = std::make_unique<DeviceRuntime>(test::diskFiles(), scratch_ / "pro.data",
                                               DeviceRuntimePorts{loop_, view_, workerClock_, &sim_->hidApi(), nullptr, {},
                                                                  settingsChecks ? &checks_ : nullptr},
                                               &sim_->cable());
    labelNewThreads("worker");
    // fullApply overwrites the selected record, so the store needs a profile first. Both records
    // start out equal.
    runtime_->profiles().withLock([](ProfileStore& store, ProfileConfig& last) {
        store.appendProfile(defaultProfile(u"Bench"));
        last = store.selectedRecord();
    });

    DevicePageCore& page = runtime_->page();
    // Set before discovery can deliver anything, because the sink drops what arrives without a
    // page.
    sink_.forwardTo(&page);
    discovery_ = std::make_unique<DeviceDiscovery>(sim_->hidApi(), runtime_->mode(), sink_, loop_, view_,
                                                   &runtime_->handoff());
    // These handlers use runtime_ and discovery_, so both must exist until the loop thread is
    // joined.
    loop_.setHandlers([this](const Message& message) { deliverWithoutWindow(message, *runtime_, *discovery_); },
                      [this](TimerId id) { fireWithoutWindow(id, *runtime_, *discovery_); });
    page.startConnections([this](const CableEvent& event) { postCableEvent(loop_, event); },
                          false);
    discovery_->enumerateAll();
    // Covers every thread that appeared since the "worker" step, and listenerThreads() counts by
    // this name.
    labelNewThreads("listener");
    // Replugs reach discovery on the loop's thread, as the program's hot-plug events do.
    if (settingsChecks)
        sim_->deviceEvents().start([this](const DeviceChange& change) {
            // The change is captured by value, so the queued call doesn't depend on the caller's
            // reference.
            loop_.invoke([this, change] { discovery_->onDeviceChange(change); });
        });

    // The program's UI thread: it sleeps until a message or a timer is due.
    loopThread_ = std::thread([this] {
        while (!stopping_.load())
            loop_.runUntil([this] { return stopping_.load(); }, std::chrono::hours(1));
    });
    labelNewThreads("loop");
}

RuntimeRig::~RuntimeRig()
{
    sim_->deviceEvents().stop();
    stopping_ = true;
    // An empty call wakes the loop, which may be sleeping for up to an hour. stopping_ must be set
    // first, or the loop could go back to sleep.
    loop_.invoke([] {});
    loopThread_.join();
    // Listeners are paused before the sink loses its page, and discovery goes before the runtime
    // and the simulation whose references it was given.
    discovery_->pauseListeners();
    sink_.forwardTo(nullptr);
    runtime_->teardown();
    discovery_.reset();
    runtime_.reset();
    sim_.reset();
}

void RuntimeRig::labelNewThreads(const std::string& name)
{
    // A thread starts running before its constructor returns, so it is listed by now.
    const std::vector<pid_t> now = currentThreads();
    // Several threads started in one step share its name. Entries stay in labelled_ after their
    // thread ends.
    for (pid_t tid : now)
        if (!std::binary_search(knownThreads_.begin(), knownThreads_.end(), tid))
            labelled_.emplace_back(name, tid);
    knownThreads_ = now;
}

bool RuntimeRig::waitUntilUp(const std::vector<Link>& connections, std::chrono::milliseconds limit)
{
    const SteadyTime end = std::chrono::steady_clock::now() + limit;
    const auto allUp = [&] {
        return std::all_of(connections.begin(), connections.end(),
                           [&](Link kind) { return runtime_->mode().isUp(kind); });
    };
    // The state is tested before the deadline, so a limit of zero still succeeds when all are up.
    // An empty list succeeds at once.
    while (!allUp()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void RuntimeRig::fullApply(const ProfileConfig& record)
{
    runtime_->profiles().withLock([&](ProfileStore& store, ProfileConfig&) { store.selectedRecord() = record; });
    // The record and the full-apply flag must be in place before the job is requested, since the
    // worker may start on it immediately.
    runtime_->profiles().setFullApply();
    runtime_->requestJob(WorkerJob::Apply);
    runtime_->waitUntilIdle();
}

std::vector<ThreadCpu> RuntimeRig::threadCpu() const
{
    std::vector<ThreadCpu> out;
    for (const auto& [name, tid] : labelled_)
        out.push_back(ThreadCpu{name, tid, schedRunTime(tid)});
    return out;
}

std::size_t RuntimeRig::listenerThreads() const
{
    return static_cast<std::size_t>(
        std::count_if(labelled_.begin(), labelled_.end(), [](const auto& l) { return l.first == "listener"; }));
}

} // namespace kestrova::bench
