/*
 * Sends jobs to the real worker thread and checks what comes out at each end: reports on the cable
 * or Bluetooth fake, rings on the view, timers, the record, lastApplied and the file. Each apply
 * begins with the prologue 0x0C and then sends the groups that differ from lastApplied: 0x04 DPI,
 * 0x05 lighting, 0x06 polling, 0x08 buttons. The hooks of the fake cable run on the worker thread
 * inside a transfer, which lets a test change something at a known point of a job. idle() must
 * come before the checks.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/settings_reports.h"
#include "worker_rig.h"

namespace kestrova::test {
namespace {

using Ids = std::vector<std::uint8_t>;

std::vector<std::string> twice(const std::vector<std::string>& v)
{
    std::vector<std::string> out = v;
    out.insert(out.end(), v.begin(), v.end());
    return out;
}

// The first job sends the edited lighting and brings lastApplied up to date, so the second finds
// no difference left.
TEST(PageWorker, TwoRequestsGiveTwoJobsTheSecondOnlyThePrologue)
{
    WorkerRig rig;
    rig.mode().wiredState = WIRED_OPEN;
    rig.editRecord([](ProfileConfig& c) { c.breathSpeed = 2; });

    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();

    EXPECT_EQ(rig.cable->sentIds(), (Ids{0x0C, 0x05, 0x0C}));
    // One pause of 300 for each report sent: two in the first job and one in the second.
    EXPECT_EQ(rig.clock.pauses(), (std::vector<Milliseconds>{Milliseconds{300}, Milliseconds{300}, Milliseconds{300}}));
    EXPECT_EQ(rig.view.calls(),
              (std::vector<std::string>{"show apply_ring", "hide apply_ring", "show apply_ring", "hide apply_ring"}));
    EXPECT_EQ(rig.target.log(), twice(kJobTimers));
    ASSERT_TRUE(rig.saved());
    EXPECT_TRUE(rig.storedRecord() == rig.record());
    EXPECT_TRUE(rig.lastApplied() == rig.record());
}

// A request is judged by the connection there is when it is made, and is not kept for later.
TEST(PageWorker, RequestWithoutAConnectionIsDroppedAndTheEditStaysPending)
{
    WorkerRig rig;
    rig.editRecord([](ProfileConfig& c) { c.breathSpeed = 2; });

    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->requestJob(WorkerJob::ReadBack);
    rig.idle();

    EXPECT_TRUE(rig.cable->sent().empty());
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_TRUE(rig.target.log().empty());
    EXPECT_FALSE(rig.saved());

    rig.mode().wiredState = WIRED_OPEN;
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();
    // A single prologue shows that neither of the earlier requests was waiting in the queue.
    EXPECT_EQ(rig.cable->sentIds(), (Ids{0x0C, 0x05}));
}

// A 4k receiver lets the job run but cannot carry settings. The record is saved all the same,
// while lastApplied must stay put, or the edit would never be sent once a cable is there.
TEST(PageWorker, ApplyWithOnlyA4kReceiverSavesButKeepsTheSettingsPending)
{
    WorkerRig rig;
    rig.mode().receiver4kAConnected = true;
    const std::int32_t before = rig.lastApplied().breathSpeed;
    rig.editRecord([](ProfileConfig& c) { c.breathSpeed = 2; });

    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();

    EXPECT_TRUE(rig.cable->sent().empty());
    EXPECT_TRUE(rig.ble.writes().empty());
    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"show apply_ring", "hide apply_ring"}));
    // Asserted before the element is read, since an empty list has no first entry.
    ASSERT_EQ(rig.view.applies().size(), 1u);
    EXPECT_EQ(rig.view.applies()[0].failure(), Delivery::CannotWriteSettings);
    ASSERT_TRUE(rig.saved());
    EXPECT_EQ(rig.storedRecord().breathSpeed, 2);
    // Nothing reached the mouse, so the edit is still to be sent.
    EXPECT_EQ(rig.lastApplied().breathSpeed, before);

    // Once the cable is there, the next apply sends it.
    rig.mode().receiver4kAConnected = false;
    rig.mode().wiredState = WIRED_OPEN;
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();
    EXPECT_EQ(rig.cable->sentIds(), (Ids{0x0C, 0x05}));
    EXPECT_EQ(rig.lastApplied().breathSpeed, 2);
}

TEST(PageWorker, EditMadeDuringAJobIsSentByTheNextJob)
{
    WorkerRig rig;
    rig.mode().wiredState = WIRED_OPEN;
    bool edited = false;
    // The user edits while the first job is writing its prologue.
    rig.cable->onSetFeature = [&](std::span<const std::uint8_t>) {
        // The hook runs for every report, so the exchange lets only the first one make the edit.
        if (std::exchange(edited, true))
            return;
        rig.editRecord([](ProfileConfig& c) { c.breathSpeed = 2; });
    };

    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();
    EXPECT_EQ(rig.cable->sentIds(), (Ids{0x0C}));
    // The job must store the snapshot it worked from, not the record as it is at the end;
    // otherwise this edit would count as delivered without having been sent.
    EXPECT_NE(rig.lastApplied().breathSpeed, 2);
    // The edit reaches the file with the job's save or a later one, never lost.
    EXPECT_TRUE(rig.saved());

    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();
    ASSERT_EQ(rig.cable->sentIds(), (Ids{0x0C, 0x0C, 0x05}));
    // Index 2 is the third report overall: the first job's prologue, the second job's prologue,
    // then lighting.
    EXPECT_EQ(rig.cable->sent()[2], lightingReport(rig.record()));
    EXPECT_EQ(rig.lastApplied().breathSpeed, 2);
}

// The flag is raised after the first job has taken its snapshot. A job that cleared it on
// finishing would wipe out a request it had not served.
TEST(PageWorker, FullApplyAskedForDuringAJobIsKeptForTheNextJob)
{
    WorkerRig rig;
    rig.mode().wiredState = WIRED_OPEN;
    bool selected = false;
    // Another profile is selected (full apply set) while the first job writes.
    rig.cable->onSetFeature = [&](std::span<const std::uint8_t>) {
        if (!std::exchange(selected, true))
            rig.profiles().setFullApply();
    };

    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();

    // The first 0x0C is the whole of the first job. The second sends its prologue and all four
    // groups, although no setting was edited.
    EXPECT_EQ(rig.cable->sentIds(), (Ids{0x0C, 0x0C, 0x04, 0x05, 0x06, 0x08}));
    EXPECT_FALSE(rig.profiles().fullApply());
}

TEST(PageWorker, ClosingDuringAnApplyWaitsForTheJobBeforeTheModuleGoes)
{
    WorkerRig rig;
    rig.mode().wiredState = WIRED_OPEN;
    rig.editRecord([](ProfileConfig& c) { c.breathSpeed = 2; });

    std::mutex m;
    std::condition_variable cv;
    bool entered = false;
    bool closing = false;
    // Holds the worker inside its first write until the test has set closing. Later writes find
    // entered already true and return at once.
    rig.cable->onSetFeature = [&](std::span<const std::uint8_t>) {
        std::unique_lock lock(m);
        if (entered)
            return;
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return closing; });
    };

    rig.runtime->requestJob(WorkerJob::Apply);
    {
        std::unique_lock lock(m);
        // Without this wait the second request could be made before the first job had begun.
        cv.wait(lock, [&] { return entered; });
    }
    // The first job is inside its first write; a second request waits behind it.
    rig.runtime->requestJob(WorkerJob::Apply);
    {
        std::lock_guard lock(m);
        closing = true;
    }
    cv.notify_all();
    // Called while a job is running and another is queued. Both have to finish before the module
    // is closed, so the log shows the second job's 0x0C ahead of closeFeatureDevice.
    rig.runtime->teardown();

    EXPECT_EQ(rig.cableLog.events(),
              (std::vector<std::string>{"setFeature 0x0c", "setFeature 0x05", "setFeature 0x0c", "closeFeatureDevice",
                                        "closeDevMonitor", "released"}));
    EXPECT_EQ(rig.view.calls().back(), "hide apply_ring");
    EXPECT_TRUE(rig.saved());

    // Closing again and then destroying the runtime must add nothing: the six events stay six.
    rig.runtime->teardown();
    rig.runtime.reset();
    EXPECT_EQ(rig.cableLog.events().size(), 6u);
}

// Replies of the cable to the read-back: every query acknowledged, then the three blocks.
int mouseReply(std::span<std::uint8_t> b)
{
    // The first byte is the report id the caller wants to read, and it selects the block to fill
    // in.
    switch (b[0]) {
    case 0xA0: b[1] = 1; return static_cast<int>(b.size());
    case 0x06: b[3] = 0x12; return static_cast<int>(b.size()); // polling option 2, high-speed option 1
    case 0x04:
        b[1] = 56;
        b[3 + 2] = 0xFF;     // all stages enabled
        // The value travels as one less than the record holds: 0x1F is 31, which reads back as 32.
        b[3 + 5] = 0x1F;     // stage 1: 32
        b[3 + 21] = 2;       // stage 2 is current
        return static_cast<int>(b.size());
    case 0x05:
        b[3] = 0x30;     // lighting mode 3
        b[4] = 0x02;     // breath speed 7
        b[5] = 0x05;     // brightness 5
        b[10] = 4;       // debounce
        return static_cast<int>(b.size());
    default: return 0;
    }
}

TEST(PageWorker, CableReadBackMergesWhatTheMouseReported)
{
    WorkerRig rig;
    rig.mode().wiredState = WIRED_OPEN;
    // Set so that the end of the test can show that a complete read-back clears it.
    rig.profiles().setFullApply();
    rig.cable->onGetFeature = [&](std::span<std::uint8_t> b) {
        // While the lighting block is read, the user edits the breath speed and a button.
        if (b[0] == 0x05) {
            // This happens after the job took its snapshot, and before the reply gives the mouse's
            // own breath speed of 7.
            rig.editRecord([](ProfileConfig& c) {
                c.breathSpeed = 1;
                c.buttons[0].functionCode = 9;
            });
        }
        return mouseReply(b);
    };

    rig.runtime->requestJob(WorkerJob::ReadBack);
    rig.idle();

    const ProfileConfig record = rig.record();
    const ProfileConfig last = rig.lastApplied();
    EXPECT_EQ(record.pollingRate, 2);
    EXPECT_EQ(record.highSpeedPollingRate, 1);
    EXPECT_EQ(record.currentStage, 1);
    EXPECT_EQ(record.dpiValue[0], 32);
    EXPECT_EQ(record.lightMode, 3);
    EXPECT_EQ(record.lightBrightness, 5);
    EXPECT_EQ(record.debounceTime, 4);
    EXPECT_EQ(last.pollingRate, 2);
    EXPECT_EQ(last.dpiValue, record.dpiValue);
    EXPECT_EQ(last.lightMode, 3);
    // The user's edit made during the read-back wins in the record; the mouse's value is what
    // it holds.
    EXPECT_EQ(record.breathSpeed, 1);
    // The 7 goes into lastApplied only, so the user's 1 remains a difference and is sent by the
    // next apply.
    EXPECT_EQ(last.breathSpeed, 7);

    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"show query_ring", "refresh", "hide query_ring"}));
    EXPECT_EQ(rig.target.log(), kJobTimers);
    ASSERT_TRUE(rig.saved());
    EXPECT_TRUE(rig.storedRecord() == record);
    EXPECT_FALSE(rig.profiles().fullApply());

    // Only what is still pending goes out next: lighting and buttons.
    rig.cable->onGetFeature = nullptr;
    const std::size_t before = rig.cable->sentIds().size();
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();
    const Ids ids = rig.cable->sentIds();
    // Breath speed 1 against 7 makes lighting pending, and the changed button makes 0x08 pending.
    // DPI and polling now agree with the mouse and are left out.
    EXPECT_EQ(Ids(ids.begin() + static_cast<std::ptrdiff_t>(before), ids.end()), (Ids{0x0C, 0x05, 0x08}));
}

TEST(PageWorker, BluetoothReadBackLeavesTheRingUntilTheReply)
{
    WorkerRig rig;
    rig.mode().bleConnected = true;
    // The fake refuses a write while it has no filter, so the query would fail without this.
    rig.ble.setFilter(kBleMouseFilter);

    rig.runtime->requestJob(WorkerJob::ReadBack);
    rig.idle();

    EXPECT_EQ(rig.ble.writes(), (std::vector<std::vector<std::uint8_t>>{{0xA0, 0x08, 0, 0, 0, 0, 0, 0}}));
    // The job has ended but the answer has not come, so the ring stays. A hide here would tell the
    // user that the read was complete.
    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"show query_ring"}));
    EXPECT_EQ(rig.target.log(), kJobTimers);
    EXPECT_FALSE(rig.saved());

    std::vector<std::uint8_t> reply(64, 0);
    reply[0] = 0xA0;
    reply[1] = 4;   // interval code 4: option 1
    reply[24] = 3;  // stage 3
    // The reply is handed over on the test thread, outside any job. It alone updates the record,
    // saves it and hides the ring.
    rig.runtime->page().bleNotification(reply);

    EXPECT_EQ(rig.view.calls().back(), "hide query_ring");
    EXPECT_EQ(rig.record().pollingRate, 1);
    EXPECT_EQ(rig.record().currentStage, 2);
    EXPECT_TRUE(rig.saved());
}

TEST(PageWorker, StatusPacketsAndEditsWhileJobsRunEndWithTheNewestRecordStored)
{
    WorkerRig rig;
    rig.mode().wiredState = WIRED_OPEN;
    std::thread listener([&] {
        for (int i = 0; i < 200; ++i) {
            // Steps through the stages 1 to 8 as 16 to 128. The last pass has i = 199, and 199 % 8
            // = 7 gives 128, stage 8, which is the index 7 expected below.
            const auto stageValue = static_cast<std::uint16_t>(16 * (1 + i % 8));
            rig.runtime->page().decodeStatusWord24(0x1003, stageValue);
            rig.runtime->page().decodeStatusWord24(0x4003, 0x3205); // battery 50 %
        }
    });
    for (int i = 0; i < 20; ++i) {
        rig.editRecord([i](ProfileConfig& c) { c.breathSpeed = i % 10; });
        rig.runtime->requestJob(WorkerJob::Apply);
    }
    // Joined before idle(), so that no status packet can arrive once the checks begin.
    listener.join();
    rig.idle();

    EXPECT_EQ(rig.record().currentStage, 7);
    EXPECT_TRUE(rig.storedRecord() == rig.record());

    // Whatever the race left in lastApplied, one more job with nothing else running has to bring
    // it level with the record.
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.idle();
    EXPECT_TRUE(rig.lastApplied() == rig.record());
}

} // namespace
} // namespace kestrova::test
