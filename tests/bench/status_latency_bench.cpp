// How long a status packet takes from the virtual mouse sending it (a DPI button press, in real
// time) to the page: to the status sink's decode call on the listener thread, and on to the page
// view's stage selection. Presses fall at random points of the listeners' 10 ms pass, so the
// figures cover the whole spread the pass allows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <thread>

#include "bench_rig.h"

namespace kestrova::bench {
namespace {

constexpr int kPresses = 200;

double millisecondsBetween(SteadyTime from, SteadyTime to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Waits (briefly sleeping) until a stamp reaches `count`.
std::optional<SteadyTime> awaitStamp(const Stamp& stamp, int count, std::chrono::milliseconds limit)
{
    const SteadyTime end = std::chrono::steady_clock::now() + limit;
    while (stamp.count() < count) {
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return stamp.timeOf(count);
}

void report(benchmark::State& state, const std::string& prefix, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples)
        sum += s;
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
    };
    state.counters[prefix + "_mean_ms"] = sum / static_cast<double>(samples.size());
    state.counters[prefix + "_p50_ms"] = at(0.5);
    state.counters[prefix + "_p99_ms"] = at(0.99);
    state.counters[prefix + "_max_ms"] = samples.back();
}

// state.range(0): milliseconds between presses (plus the random phase). The page saves the store
// after each stage change on the listener thread, so presses closer than that save wait for it.
void BM_StatusPacketToPage(benchmark::State& state)
{
    const std::chrono::milliseconds gap{state.range(0)};
    RuntimeRig rig({Link::Receiver24});
    SendStamp sendStamp;
    rig.sim().mouse().addObserver(sendStamp);
    if (!rig.waitUntilUp({Link::Receiver24}, std::chrono::seconds(10))) {
        rig.sim().mouse().removeObserver(sendStamp);
        state.SkipWithError("the receiver did not bind");
        return;
    }
    // Only the presses are sent from here on, so each one pairs with the next decode.
    rig.sim().mouse().setBatteryInterval(Milliseconds{0});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::mt19937 random(4);
    std::uniform_int_distribution<int> phase(0, 10'000);
    std::vector<double> toSink;
    std::vector<double> toView;
    int late = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPresses; ++i) {
            std::this_thread::sleep_for(gap + std::chrono::microseconds(phase(random)));
            const int sent = sendStamp.sent.count() + 1;
            const int decoded = rig.sink().decoded24.count() + 1;
            const int selected = rig.view().stageSelected.count() + 1;
            rig.sim().mouse().pressDpiButton();
            const auto sentAt = sendStamp.sent.timeOf(sent);
            const auto decodedAt = awaitStamp(rig.sink().decoded24, decoded, std::chrono::seconds(1));
            const auto selectedAt = awaitStamp(rig.view().stageSelected, selected, std::chrono::seconds(1));
            if (!sentAt || !decodedAt || !selectedAt) {
                // Left out; the next press waits until this one has been handled, so that the
                // pairs stay in step.
                ++late;
                if (!awaitStamp(rig.sink().decoded24, decoded, std::chrono::seconds(30)) ||
                    !awaitStamp(rig.view().stageSelected, selected, std::chrono::seconds(30)))
                    break;
                continue;
            }
            toSink.push_back(millisecondsBetween(*sentAt, *decodedAt));
            toView.push_back(millisecondsBetween(*sentAt, *selectedAt));
        }
    }
    rig.sim().mouse().removeObserver(sendStamp);
    report(state, "sink", toSink);
    report(state, "view", toView);
    state.counters["samples"] = static_cast<double>(toSink.size());
    // Presses that took more than a second: the figures above leave them out.
    state.counters["late"] = late;
}

BENCHMARK(BM_StatusPacketToPage)->ArgName("gap_ms")->Arg(40)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrova::bench
