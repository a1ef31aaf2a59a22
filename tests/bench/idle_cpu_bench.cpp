// CPU used by the idle program side, with its connections up and its listener threads waiting
// in their reads, measured from /proc over a stretch of real time (60 s unless
// KESTROVA_BENCH_IDLE_SECONDS says otherwise): the share of one core and the wake-ups per second
// (context switches) of every thread but the virtual mouse's clock pump ("sim-clock", which
// stands in for the mouse's own time) and the benchmark's own sleeping thread. The pump is shown
// apart.

#include <benchmark/benchmark.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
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
    return std::chrono::seconds(60);
}

struct TaskUse {
    std::string name;
    std::chrono::nanoseconds cpu{0};
    long long switches = 0;
};

// Every thread of this process now, by thread id.
std::map<pid_t, TaskUse> tasks()
{
    std::map<pid_t, TaskUse> out;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        const pid_t tid = static_cast<pid_t>(std::stol(entry.path().filename().string()));
        TaskUse use;
        std::ifstream(entry.path() / "comm") >> use.name;
        long long ns = 0;
        std::ifstream(entry.path() / "schedstat") >> ns;
        use.cpu = std::chrono::nanoseconds(ns);
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                use.switches += std::stoll(line.substr(line.find(':') + 1));
        }
        out.emplace(tid, std::move(use));
    }
    return out;
}

double percentOf(std::chrono::nanoseconds cpu, std::chrono::nanoseconds wall)
{
    return wall.count() > 0 ? 100.0 * static_cast<double>(cpu.count()) / static_cast<double>(wall.count()) : 0.0;
}

void idle(benchmark::State& state, const std::vector<Link>& connections, const std::vector<Link>& bound)
{
    RuntimeRig rig(connections);
    if (!rig.waitUntilUp(bound, std::chrono::seconds(10))) {
        state.SkipWithError("the connections did not come up");
        return;
    }
    // Binding and the first battery packets are past; what follows is the idle program.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    for (auto _ : state) {
        const auto before = tasks();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(idleStretch());
        const auto wall = std::chrono::steady_clock::now() - start;
        const auto after = tasks();
        state.SetIterationTime(std::chrono::duration<double>(wall).count());

        std::chrono::nanoseconds program{0};
        std::chrono::nanoseconds pump{0};
        // By thread name, as top -H shows them (unnamed threads carry the program's name).
        std::map<std::string, std::chrono::nanoseconds> byName;
        long long wakeUps = 0;
        int threads = 0;
        for (const auto& [tid, use] : after) {
            if (tid == self)
                continue;
            const auto was = before.find(tid);
            const auto cpu = use.cpu - (was == before.end() ? std::chrono::nanoseconds{0} : was->second.cpu);
            const long long switches = use.switches - (was == before.end() ? 0 : was->second.switches);
            if (use.name == "sim-clock") {
                pump += cpu;
                continue;
            }
            program += cpu;
            byName[use.name] += cpu;
            wakeUps += switches;
            ++threads;
        }
        const double seconds = std::chrono::duration<double>(wall).count();
        state.counters["program_pct"] = percentOf(program, wall);
        state.counters["wakeups_per_s"] = static_cast<double>(wakeUps) / seconds;
        state.counters["pump_pct"] = percentOf(pump, wall);
        state.counters["threads"] = threads;
        for (const auto& [name, cpu] : byName)
            state.counters[name + "_pct"] = percentOf(cpu, wall);
    }
    state.counters["listener_threads"] = static_cast<double>(rig.listenerThreads());
}

// The most listeners the program runs: six on 2.4 GHz input collections (here six receivers of
// one input collection each, as the virtual receiver has one) and one per 4 kHz family. Family B
// comes first: its input collection has the usage of family A's output collection, so with A
// listed first B's one listener would read A's output collection and never bind.
void BM_IdleEightListeners(benchmark::State& state)
{
    std::vector<Link> connections(6, Link::Receiver24);
    connections.push_back(Link::Receiver4kB);
    connections.push_back(Link::Receiver4kA);
    idle(state, connections, {Link::Receiver24, Link::Receiver4kA, Link::Receiver4kB});
}

void BM_IdleBoth4kReceivers(benchmark::State& state)
{
    idle(state, {Link::Receiver4kB, Link::Receiver4kA}, {Link::Receiver4kA, Link::Receiver4kB});
}

void BM_IdleCable(benchmark::State& state) { idle(state, {Link::Cable}, {Link::Cable}); }

BENCHMARK(BM_IdleEightListeners)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleBoth4kReceivers)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleCable)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace kestrova::bench
