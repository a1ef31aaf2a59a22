// The worker's jobs against the virtual mouse: two requests make two jobs, an apply with only a
// 4 kHz receiver (which takes no writes) still saves, and closing during an apply waits for the
// job and those queued behind it before the cable goes.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/messages.h"
#include "runtime_rig.h"
#include "support/eventually.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// A virtual clock of its own whose first pause waits until the test opens it, so that the test
// can act while a job is inside its first write.
class GateClock final : public Clock {
public:
    Milliseconds now() override { return inner_.now(); }
    void sleepFor(Milliseconds duration) override
    {
        {
            std::unique_lock lock(mutex_);
            if (!passed_) {
                entered_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return open_; });
                passed_ = true;
            }
        }
        inner_.sleepFor(duration);
    }
    void waitUntilEntered()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    VirtualClock inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
    bool passed_ = false;
};

TEST(WorkerOnTheMouse, TwoRequestsGiveTwoJobsTheSecondSendsOnlyThePrologue)
{
    RuntimeRig rig;
    rig.mouse.plugCable(true);
    rig.start();
    rig.editRecord([](ProfileConfig& c) { c.lightColour.red = 9; });

    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->waitUntilIdle();

    EXPECT_EQ(rig.acceptedReports(), (std::vector<std::string>{"prologue", "lighting report", "prologue"}));
    EXPECT_EQ(rig.mouse.refusedCount(), 0);
    EXPECT_EQ(rig.clock.pauses(), (std::vector<Milliseconds>{300ms, 300ms, 300ms}));
    EXPECT_EQ(rig.mouse.state().lighting.colour.red, 9);
    EXPECT_TRUE(rig.lastApplied() == rig.record());
    const auto stored = rig.storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(*stored == rig.record());
}

TEST(WorkerOnTheMouse, ApplyWithOnlyA4kReceiverStillSaves)
{
    RuntimeRig rig;
    rig.mouse.addReceiver(Link::Receiver4kA);
    rig.mouse.setBatteryInterval(2000ms);
    rig.start();
    ASSERT_TRUE(rig.runUntil([&] { return rig.mode().receiver4kAConnected.load(); }, 2100ms));
    rig.editRecord([](ProfileConfig& c) { c.lightColour.red = 9; });
    rig.mouse.clearLog();
    rig.view.clear();

    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->waitUntilIdle();

    // The 4 kHz receiver takes no reports at all, so none reached the mouse in any form.
    EXPECT_TRUE(rig.mouse.log().empty());
    EXPECT_NE(rig.mouse.state().lighting.colour.red, 9);
    EXPECT_EQ(rig.view.lines(), (std::vector<std::string>{"show apply_ring", "hide apply_ring"}));
    ASSERT_EQ(rig.view.applies().size(), 1u);
    EXPECT_EQ(rig.view.applies()[0].failure(), Delivery::CannotWriteSettings);
    const auto stored = rig.storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lightColour.red, 9);
    // Still pending: the mouse never had it.
    EXPECT_NE(rig.lastApplied().lightColour.red, 9);
    // The job restarted the watchdogs it stopped; the receiver stays up.
    EXPECT_TRUE(rig.window.running(TimerId::Watchdog4kA));
    rig.run(3000ms);
    EXPECT_TRUE(rig.mode().receiver4kAConnected.load());
}

TEST(WorkerOnTheMouse, ClosingDuringAnApplyWaitsForTheJobsBeforeTheCableGoes)
{
    GateClock gate;
    RuntimeRig rig(&gate);
    rig.mouse.plugCable(true);
    rig.start();
    rig.editRecord([](ProfileConfig& c) { c.lightColour.red = 9; });

    rig.runtime->requestJob(WorkerJob::Apply);
    gate.waitUntilEntered();
    // The first job is inside its first write; a second request waits behind it.
    rig.runtime->requestJob(WorkerJob::Apply);
    std::thread closing([&] { rig.close(); });
    // The close has reached the worker and waits for it there; the cable must still be open.
    EXPECT_TRUE(eventually([&] { return rig.runtime->workerStopping(); }));
    EXPECT_TRUE(rig.cable.featureDeviceOpen());
    gate.open();
    closing.join();

    EXPECT_EQ(rig.acceptedReports(), (std::vector<std::string>{"prologue", "lighting report", "prologue"}));
    EXPECT_EQ(rig.mouse.lostCount(), 0);
    EXPECT_FALSE(rig.cable.featureDeviceOpen());
    const auto stored = rig.storedRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lightColour.red, 9);
    // The cable's monitor was closed too: an unplug is no longer announced.
    rig.mouse.plugCable(false);
    EXPECT_FALSE(rig.window.takeMessage());
}

} // namespace
} // namespace kestrova::test
