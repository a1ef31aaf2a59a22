// The time from a trigger to settings verified, on the virtual mouse in real time over the
// 2.4 GHz receiver: after the computer wakes up (the trigger itself) and after the receiver is
// plugged in again (from the plug), for a mouse that held its settings (one read-back after the
// settling second) and for one that forgot them (read-back, full apply, second read-back).

#include <benchmark/benchmark.h>

#include "bench_rig.h"
#include "profiles/profile_defaults.h"

namespace kestrova::bench {
namespace {

using namespace std::chrono_literals;

// A profile whose readable settings all differ from the mouse's factory settings.
ProfileConfig benchProfile()
{
    ProfileConfig p = defaultProfile(u"Bench");
    p.dpiValue[0] = p.dpiValueCopy[0] = 30;
    p.lightMode = 5;
    p.lightBrightness = 6;
    p.pollingRate = 1;
    return p;
}

enum class Trigger { Resume, Replug };

bool waitFor(const Stamp& stamp, int count, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (stamp.count() < count) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void untilVerified(benchmark::State& state, Trigger trigger, bool forget)
{
    RuntimeRig rig({Link::Receiver24}, true);
    if (!rig.waitUntilUp({Link::Receiver24}, 10s)) {
        state.SkipWithError("the connection did not come up");
        return;
    }
    rig.fullApply(benchProfile());
    VirtualMouse& mouse = rig.sim().mouse();
    const int receiver = mouse.firstReceiver(Link::Receiver24);
    int verified = rig.checks().verified.count();
    for (auto _ : state) {
        if (forget)
            mouse.forgetSettings();
        const int restoredBefore = rig.checks().restored.count();
        std::chrono::steady_clock::time_point start;
        if (trigger == Trigger::Replug) {
            mouse.plugReceiver(receiver, false);
            std::this_thread::sleep_for(300ms);
            start = std::chrono::steady_clock::now();
            mouse.plugReceiver(receiver, true);
        } else {
            start = std::chrono::steady_clock::now();
            rig.runtime().settingsCheck()->trigger();
        }
        if (!waitFor(rig.checks().verified, verified + 1, 60s)) {
            state.SkipWithError("the settings were not verified");
            return;
        }
        ++verified;
        const auto end = *rig.checks().verified.timeOf(verified);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (forget != (rig.checks().restored.count() > restoredBefore))
            state.SkipWithError(forget ? "nothing was restored" : "a mouse that held its settings was written");
        // Let the worker and the timers come to rest before the next round.
        rig.runtime().waitUntilIdle();
        std::this_thread::sleep_for(200ms);
    }
    state.counters["failed"] = rig.checks().failed.count();
    state.counters["refused"] = mouse.refusedCount();
}

void BM_VerifiedAfterResumeHeld(benchmark::State& s) { untilVerified(s, Trigger::Resume, false); }
void BM_VerifiedAfterResumeForgot(benchmark::State& s) { untilVerified(s, Trigger::Resume, true); }
void BM_VerifiedAfterReplugHeld(benchmark::State& s) { untilVerified(s, Trigger::Replug, false); }
void BM_VerifiedAfterReplugForgot(benchmark::State& s) { untilVerified(s, Trigger::Replug, true); }

BENCHMARK(BM_VerifiedAfterResumeHeld)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifiedAfterResumeForgot)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifiedAfterReplugHeld)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifiedAfterReplugForgot)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrova::bench
