// Every fault of the virtual mouse on every connection that takes settings, for an apply, a
// read-back and an apply that is read back to verify it, on the virtual clock: what fails ends
// within 10 s, whatever the fault. The table of cells with their times is printed, so that a run
// shows where the time goes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mouse_bench.h"
#include "profiles/profile_defaults.h"
#include "protocol/button_functions.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

struct Connections {
    const char* name;
    std::vector<Path> paths;
};

struct Fault {
    const char* name;
    void (*set)(SimFaults&);
};

// A profile with a macro of three pages on button 1: every kind of report goes out.
ProfileConfig cellProfile()
{
    ProfileConfig c = defaultProfile(u"Cells");
    ButtonBinding& b = buttonSlot(c, 1);
    b.functionCode = kFunctionMacro;
    b.macroActionCount = 20;
    for (std::size_t i = 0; i < 20; ++i)
        b.macroActions[i] = MacroAction{0, 4, ACTION_PRESS, 0, 10, 0, 0, 0};
    return c;
}

enum class Job { Apply, ReadBack, ApplyAndVerify };

const char* jobName(Job job)
{
    switch (job) {
    case Job::Apply: return "apply";
    case Job::ReadBack: return "read-back";
    case Job::ApplyAndVerify: return "apply+verify";
    }
    return "?";
}

struct Cell {
    std::string name;
    bool succeeded;
    Milliseconds took;
};

TEST(FaultCells, EveryFailureEndsWithinTenSeconds)
{
    const Connections connections[] = {
        {"cable", {Path::Cable}},
        {"2.4g", {Path::Receiver24}},
        {"ble", {Path::Bluetooth}},
        {"2.4g,ble", {Path::Receiver24, Path::Bluetooth}},
    };
    const Fault faults[] = {
        {"none", [](SimFaults&) {}},
        {"drop-acks", [](SimFaults& f) { f.dropAcks = true; }},
        {"refuse-acks", [](SimFaults& f) { f.refuseAcks = true; }},
        {"no-answers", [](SimFaults& f) { f.noAnswers = true; }},
        {"silent", [](SimFaults& f) { f.silent = true; }},
        {"short-reads", [](SimFaults& f) { f.shortReads = true; }},
        {"fail-writes", [](SimFaults& f) { f.failWrites = -1; }},
        {"late-answers", [](SimFaults& f) { f.answerDelay = 1000ms; }},
        {"unplug-mid-write", [](SimFaults& f) { f.unplugAfter = 2; }},
    };
    const ProfileConfig profile = cellProfile();
    std::vector<Cell> cells;
    for (const Connections& c : connections) {
        for (const Fault& fault : faults) {
            for (const Job job : {Job::Apply, Job::ReadBack, Job::ApplyAndVerify}) {
                const std::string name = std::string(c.name) + " " + fault.name + " " + jobName(job);
                SCOPED_TRACE(name);
                MouseBench bench;
                for (Path p : c.paths)
                    bench.connect(p);
                RemovalWatch watch(bench.mode);
                bench.mouse.addObserver(watch);
                SimFaults f = bench.mouse.faults();
                fault.set(f);
                bench.mouse.setFaults(f);

                const Milliseconds start = bench.clock.now();
                bool succeeded = true;
                if (job != Job::ReadBack) {
                    // As the tool starts: nothing is known of what the mouse holds.
                    succeeded = bench.applyThroughTransport(profile, profile, true, ChangeSet::all()).reachedMouse();
                }
                if (job != Job::Apply && succeeded) {
                    ProfileConfig record = profile;
                    const ReadBackResult r = bench.queryThroughTransport(record);
                    succeeded = r.complete() || (r.awaitingNotification && r.unanswered.empty());
                }
                const Milliseconds took = bench.clock.now() - start;
                bench.mouse.removeObserver(watch);
                cells.push_back({name, succeeded, took});
                if (!succeeded) {
                    EXPECT_LT(took, 10s);
                }
            }
        }
    }
    std::printf("%-36s %-8s %8s\n", "cell", "outcome", "seconds");
    for (const Cell& cell : cells)
        std::printf("%-36s %-8s %8.1f\n", cell.name.c_str(), cell.succeeded ? "ok" : "failed",
                    static_cast<double>(cell.took.count()) / 1000.0);
}

} // namespace
} // namespace kestrova::test
