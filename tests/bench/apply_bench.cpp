// A full apply against the virtual mouse in real time, over the cable and the 2.4 GHz receiver:
// how long the job takes against the pauses the protocol requires between its reports. The
// pauses themselves are never shortened, so the ratio shows what the rest of the job costs
// (building reports, the mouse's checks, the listener's acknowledgement, saving the store).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_rig.h"
#include "profiles/profile_defaults.h"
#include "protocol/apply_profile.h"
#include "protocol/button_functions.h"
#include "protocol/feature_transport.h"
#include "protocol/report_frame.h"

namespace kestrova::bench {
namespace {

constexpr std::size_t kMacroSlot = 2;
constexpr int kMacroActions = 120; // three macro pages

// A profile that differs from the defaults in every group, with a macro of three pages.
ProfileConfig benchProfile()
{
    ProfileConfig p = defaultProfile(u"Bench");
    for (std::size_t i = 0; i < p.dpiValue.size(); ++i)
        p.dpiValue[i] = p.dpiValueCopy[i] = static_cast<std::int32_t>(16 * (i + 1));
    p.currentStage = 3;
    p.lightMode = 5;
    p.lightBrightness = 7;
    p.pollingRate = 2;
    ButtonBinding& macro = buttonSlot(p, kMacroSlot);
    macro.functionCode = kFunctionMacro;
    macro.macroRepeat = 1;
    for (int i = 0; i < kMacroActions; ++i) {
        MacroAction& a = macro.macroActions[static_cast<std::size_t>(i)];
        a.kind = i % 2 == 0 ? ACTION_PRESS : ACTION_RELEASE;
        a.code = static_cast<std::uint8_t>(0x04 + i / 2 % 20);
        a.delay = static_cast<std::uint16_t>(10 + i % 50);
    }
    macro.macroActionCount = kMacroActions;
    return p;
}

// The pauses a full apply of `p` requires when every report is taken at the first attempt:
// one pause per report, three for a macro page (one per chunk).
Milliseconds requiredPauses(const ProfileConfig& p, Milliseconds perReport, int* reports)
{
    Milliseconds total{0};
    *reports = 0;
    applyProfile(p, p, true, [&](std::span<const std::uint8_t> report) {
        ++*reports;
        total += report[0] == report_id::kMacroPage ? 3 * perReport : perReport;
        return WriteResult{};
    });
    return total;
}

double milliseconds(std::chrono::nanoseconds d) { return std::chrono::duration<double, std::milli>(d).count(); }

void fullApply(benchmark::State& state, Link kind, Milliseconds perReport)
{
    RuntimeRig rig({kind});
    if (!rig.waitUntilUp({kind}, std::chrono::seconds(10))) {
        state.SkipWithError("the connection did not come up");
        return;
    }
    const ProfileConfig profile = benchProfile();
    int reports = 0;
    const Milliseconds required = requiredPauses(profile, perReport, &reports);
    double worst = 0;
    double worstWrites = 0;
    double longestGapMs = 0;
    double longestTailMs = 0;
    for (auto _ : state) {
        rig.workerClock().reset();
        const int acceptedBefore = rig.sim().mouse().acceptedCount();
        const auto start = std::chrono::steady_clock::now();
        rig.fullApply(profile);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        const double requiredSeconds = std::chrono::duration<double>(required).count();
        worst = std::max(worst, seconds / requiredSeconds);
        const SteadyTime lastWake = rig.workerClock().lastWake();
        worstWrites = std::max(worstWrites, std::chrono::duration<double>(lastWake - start).count() / requiredSeconds);
        // Where time beyond the pauses went: between two reports, or after the last (the save).
        longestGapMs = std::max(longestGapMs, milliseconds(rig.workerClock().longestGap()));
        longestTailMs = std::max(longestTailMs, milliseconds(end - lastWake));
        if (rig.workerClock().requested() != required)
            state.SkipWithError("the worker paused longer than required: a report was sent again");
        if (rig.sim().mouse().acceptedCount() - acceptedBefore < reports)
            state.SkipWithError("the mouse did not take every report");
    }
    state.counters["reports"] = reports;
    state.counters["required_ms"] = static_cast<double>(required.count());
    state.counters["requested_ms"] = static_cast<double>(rig.workerClock().requested().count());
    state.counters["worst_ratio"] = worst;
    // The same up to the end of the last pause, without the save that ends the job.
    state.counters["writes_ratio"] = worstWrites;
    state.counters["longest_gap_ms"] = longestGapMs;
    state.counters["longest_tail_ms"] = longestTailMs;
    state.counters["refused"] = rig.sim().mouse().refusedCount();
}

void BM_FullApplyCable(benchmark::State& state)
{
    fullApply(state, Link::Cable, transport_timing::kCableWritePause);
}

void BM_FullApply24GHz(benchmark::State& state)
{
    fullApply(state, Link::Receiver24, transport_timing::kReceiverWritePause);
}

BENCHMARK(BM_FullApplyCable)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullApply24GHz)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrova::bench
