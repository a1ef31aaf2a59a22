// CPU used by the idle runtime with receivers bound and their listener threads polling every
// 10 ms, measured from /proc over a stretch of real time (30 s unless KESTROVA_BENCH_IDLE_SECONDS
// says otherwise). The whole process counts, and each thread the rig started is shown apart, so
// that the virtual mouse's own clock pump (not part of the program) can be told from the
// program's threads.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <thread>

#include "bench_rig.h"

namespace kestrova::bench {
namespace {

std::chrono::seconds idleStretch()
{
    if (const char* text = std::getenv("KESTROVA_BENCH_IDLE_SECONDS")) {
        const long seconds = std::strtol(text, nullptr, 10);
        if (seconds > 0)
            return std::chrono::seconds(seconds);
    }
    return std::chrono::seconds(30);
}

double percentOf(std::chrono::nanoseconds cpu, std::chrono::nanoseconds wall)
{
    return wall.count() > 0 ? 100.0 * static_cast<double>(cpu.count()) / static_cast<double>(wall.count()) : 0.0;
}

std::map<std::string, std::chrono::nanoseconds> byName(const std::vector<ThreadCpu>& threads)
{
    std::map<std::string, std::chrono::nanoseconds> sums;
    for (const ThreadCpu& t : threads)
        sums[t.name] += t.cpu;
    return sums;
}

void idle(benchmark::State& state, const std::vector<LinkKind>& connections, const std::vector<LinkKind>& bound)
{
    RuntimeRig rig(connections);
    if (!rig.waitUntilUp(bound, std::chrono::seconds(10))) {
        state.SkipWithError("the receivers did not bind");
        return;
    }
    // Binding and the first battery packets are past; what follows is the idle program.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (auto _ : state) {
        const auto threadsBefore = byName(rig.threadCpu());
        const auto cpuBefore = processCpuTime();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(idleStretch());
        const auto wall = std::chrono::steady_clock::now() - start;
        const auto cpu = processCpuTime() - cpuBefore;
        const auto threadsAfter = byName(rig.threadCpu());
        state.SetIterationTime(std::chrono::duration<double>(wall).count());

        state.counters["process_pct"] = percentOf(cpu, wall);
        // The program's threads; the pump stands in for the mouse's own time and is shown apart.
        std::chrono::nanoseconds program{0};
        for (const auto& [name, after] : threadsAfter) {
            const auto before = threadsBefore.count(name) ? threadsBefore.at(name) : std::chrono::nanoseconds{0};
            state.counters[name + "_pct"] = percentOf(after - before, wall);
            if (name != "pump")
                program += after - before;
        }
        state.counters["program_pct"] = percentOf(program, wall);
    }
    state.counters["listener_threads"] = static_cast<double>(rig.listenerThreads());
}

void BM_IdleWithOneReceiver(benchmark::State& state) { idle(state, {LinkKind::Receiver24}, {LinkKind::Receiver24}); }

// The most listeners the program runs: six on 2.4 GHz input collections (here six receivers of
// one input collection each, as the virtual receiver has one) and one per 4 kHz family. Family B
// comes first: its input collection has the usage of family A's output collection, so with A
// listed first B's one listener would poll A's output collection and never bind.
void BM_IdleWithEightListeners(benchmark::State& state)
{
    std::vector<LinkKind> connections(6, LinkKind::Receiver24);
    connections.push_back(LinkKind::Receiver4kB);
    connections.push_back(LinkKind::Receiver4kA);
    idle(state, connections, {LinkKind::Receiver24, LinkKind::Receiver4kA, LinkKind::Receiver4kB});
}

// The virtual mouse alone, in real time: what the simulation costs without any program.
void BM_IdleMouseOnly(benchmark::State& state)
{
    SimulatedDevices sim({LinkKind::Receiver24});
    for (auto _ : state) {
        const auto cpuBefore = processCpuTime();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(idleStretch());
        const auto wall = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(wall).count());
        state.counters["process_pct"] = percentOf(processCpuTime() - cpuBefore, wall);
    }
}

BENCHMARK(BM_IdleMouseOnly)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleWithOneReceiver)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleWithEightListeners)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace kestrova::bench
