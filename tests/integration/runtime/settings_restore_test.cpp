// The settings checks against the virtual mouse, on the virtual clock: a mouse that forgot its
// settings gets them back (everything, buttons too), verified by a second read-back, with one
// "restored"; a mouse that kept them is read and never written; a link that flaps makes one
// restore; a mouse that refuses every write or never answers ends in one failure after bounded
// tries; what an apply cut short by an unplug still owes goes out once the link is back.

#include <gtest/gtest.h>

#include "common/messages.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_operations.h"
#include "profiles/profile_store.h"
#include "runtime_rig.h"
#include "support/mouse_settings.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// A check settles for 1 s, verifies 3 s after a restore; a full apply takes several seconds.
constexpr Milliseconds kRestoreLimit{30000};

// A profile whose readable settings all differ from the mouse's factory settings and from the
// rig's first profile.
ProfileConfig userProfile(std::u16string_view name, int variant)
{
    ProfileConfig p = defaultProfile(name);
    p.dpiValue[0] = 20 + variant;
    p.dpiValueCopy[0] = p.dpiValue[0];
    p.lightMode = 5;
    p.lightBrightness = 4 + variant;
    p.lightColour = Colour{10, 20, static_cast<std::uint8_t>(30 + variant)};
    p.pollingRate = variant % 3;
    return p;
}

int settingsWrites(const VirtualMouse& mouse)
{
    int n = 0;
    for (const ReportLogEntry& e : mouse.log())
        if (e.outcome == Outcome::Accepted && e.what.find("query") == std::string::npos)
            ++n;
    return n;
}

int readBackRequests(const VirtualMouse& mouse)
{
    int n = 0;
    for (const ReportLogEntry& e : mouse.log())
        if (e.outcome == Outcome::Accepted && e.what.find("query") != std::string::npos)
            ++n;
    return n;
}

struct Connection {
    const char* name;
    Link kind;
    Link link;
    // For an unplug in the middle of an apply: the writes that get through first.
    int writesFirst = 2;
};

const Connection kWritable[] = {
    {"cable", Link::Cable, Link::Cable},
    {"receiver24", Link::Receiver24, Link::Receiver24},
    {"bluetooth", Link::Bluetooth, Link::Bluetooth},
};

class SettingsRestore : public ::testing::TestWithParam<Connection> {
protected:
    SettingsRestore()
    {
        rig.mouse.setBatteryInterval(2000ms);
    }

    // The connection up, and the user's profile selected and applied in full.
    void startWithUserProfile(const Connection& c)
    {
        plug(c, true);
        rig.start();
        ASSERT_TRUE(rig.runUntil([&] { return linkUp(c); }, 5000ms));
        rig.runtime->profiles().withLock(
            [](ProfileStore& store, ProfileConfig&) { store.appendProfile(userProfile(u"Mine", 1)); });
        ASSERT_TRUE(selectProfile(rig.runtime->profiles(), 1).done);
        rig.runtime->requestJob(WorkerJob::Apply);
        rig.runtime->waitUntilIdle();
        // The start's own check (nothing was known then) and the apply's settle.
        rig.run(2000ms);
        rig.runtime->waitUntilIdle();
        given = settingsOf(rig.mouse.state());
        rig.checks.clear();
        rig.mouse.clearLog();
    }

    void plug(const Connection& c, bool on)
    {
        switch (c.kind) {
        case Link::Cable: rig.mouse.plugCable(on); break;
        case Link::Bluetooth: rig.mouse.setBluetooth(on); break;
        default:
            if (receiver < 0)
                receiver = rig.mouse.addReceiver(c.kind);
            else
                rig.mouse.plugReceiver(receiver, on);
            break;
        }
    }

    bool linkUp(const Connection& c)
    {
        ConnectionMode& m = rig.mode();
        switch (c.kind) {
        case Link::Cable: return m.wiredState == WIRED_OPEN;
        case Link::Bluetooth: return m.bleConnected && rig.ble && rig.ble->hasRegistration();
        default: return m.receiver24Connected;
        }
    }

    bool linkDown(const Connection& c)
    {
        ConnectionMode& m = rig.mode();
        switch (c.kind) {
        case Link::Cable: return m.wiredState != WIRED_OPEN;
        case Link::Bluetooth: return !m.bleConnected;
        default: return !m.receiver24Connected;
        }
    }

    // Unplugged and plugged back, as a dock that re-enumerates.
    void replug(const Connection& c)
    {
        plug(c, false);
        ASSERT_TRUE(rig.runUntil([&] { return linkDown(c); }, 1000ms));
        rig.run(200ms);
        plug(c, true);
        ASSERT_TRUE(rig.runUntil([&] { return linkUp(c); }, 5000ms));
    }

    bool settled(std::size_t lines)
    {
        rig.runtime->waitUntilIdle();
        return rig.checks.lines().size() >= lines && !rig.window.running(TimerId::SettingsCheck);
    }

    // The receiver's acknowledgements are read while the worker waits for them, as in the program.
    RuntimeRig rig{nullptr, Listeners::OnTheClock, RuntimeRig::Bluetooth::Transport, RuntimeRig::SettingsChecks::On};
    int receiver = -1;
    DeviceState given;
};

TEST_P(SettingsRestore, AMouseThatForgotGetsEverythingBackVerifiedAndToldOnce)
{
    const Connection c = GetParam();
    startWithUserProfile(c);
    ASSERT_NE(given, settingsOf(factoryState()));
    rig.mouse.forgetSettings();
    replug(c);

    ASSERT_TRUE(rig.runUntil([&] { return settled(2); }, kRestoreLimit)) << testing::PrintToString(rig.checks.lines());
    EXPECT_EQ(rig.checks.lines(), (std::vector<std::string>{"verified " + linkText(c.link), "restored " + linkText(c.link)}));
    // The buttons too, which no read-back shows.
    EXPECT_EQ(settingsOf(rig.mouse.state()), given);
    EXPECT_EQ(rig.mouse.refusedCount(), 0);
    // Read, restore, read again.
    EXPECT_GE(readBackRequests(rig.mouse), 2);
}

TEST_P(SettingsRestore, AMouseThatKeptItsSettingsIsReadAndNotWritten)
{
    const Connection c = GetParam();
    startWithUserProfile(c);
    replug(c);
    ASSERT_TRUE(rig.runUntil([&] { return settled(1); }, kRestoreLimit));
    EXPECT_EQ(rig.checks.lines(), (std::vector<std::string>{"verified " + linkText(c.link)}));
    EXPECT_GT(readBackRequests(rig.mouse), 0);
    EXPECT_EQ(settingsWrites(rig.mouse), 0);
}

INSTANTIATE_TEST_SUITE_P(Connections, SettingsRestore, ::testing::ValuesIn(kWritable),
                         [](const auto& param) { return std::string(param.param.name); });

// Unplugged in the middle of the apply that a profile change started, 0.3 to 1 s into it
// (one to three writes of 300 or 500 ms through): the rest goes out once the link is back, and
// the mouse ends holding the new profile, not a mix of two.
class UnpluggedApply : public SettingsRestore {};

TEST_P(UnpluggedApply, WhatItStillOwesGoesOutWhenTheLinkIsBack)
{
    const Connection c = GetParam();
    startWithUserProfile(c);
    rig.runtime->profiles().withLock(
        [](ProfileStore& store, ProfileConfig&) { store.appendProfile(userProfile(u"Other", 2)); });
    SimFaults f = rig.mouse.faults();
    f.unplugAfter = c.writesFirst;
    rig.mouse.setFaults(f);
    ASSERT_TRUE(selectProfile(rig.runtime->profiles(), 2).done);
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->waitUntilIdle();
    ASSERT_TRUE(rig.runUntil([&] { return linkDown(c); }, 1000ms));
    rig.run(300ms);
    plug(c, true);
    ASSERT_TRUE(rig.runUntil([&] { return linkUp(c); }, 5000ms));

    ASSERT_TRUE(rig.runUntil([&] { return settled(2); }, kRestoreLimit)) << testing::PrintToString(rig.checks.lines());
    EXPECT_EQ(rig.checks.lines().back(), "restored " + linkText(c.link));
    // A full apply of the selected profile now changes nothing on the mouse.
    const DeviceState after = settingsOf(rig.mouse.state());
    rig.runtime->profiles().setFullApply();
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->waitUntilIdle();
    EXPECT_EQ(settingsOf(rig.mouse.state()), after);
    EXPECT_NE(after, given);
}

const Connection kUnplugged[] = {
    {"cable_after1", Link::Cable, Link::Cable, 1},
    {"cable_after3", Link::Cable, Link::Cable, 3},
    {"receiver24_after1", Link::Receiver24, Link::Receiver24, 1},
    {"receiver24_after2", Link::Receiver24, Link::Receiver24, 2},
    {"bluetooth_after1", Link::Bluetooth, Link::Bluetooth, 1},
    {"bluetooth_after2", Link::Bluetooth, Link::Bluetooth, 2},
};

INSTANTIATE_TEST_SUITE_P(Connections, UnpluggedApply, ::testing::ValuesIn(kUnplugged),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace kestrova::test

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// The same checks on the 2.4 GHz receiver alone, for what only it shows: the mouse asleep and
// back, a link that flaps, a mouse that refuses or never answers, and a 4 kHz receiver that
// only reads.
class RestoreOnReceiver : public SettingsRestore {
protected:
    void SetUp() override { startWithUserProfile(kWritable[1]); }
    void wakeAfter(Milliseconds asleep)
    {
        rig.mouse.setPowered(false);
        rig.run(asleep);
        rig.mouse.setPowered(true);
        rig.mouse.setBattery(80);
    }
};

TEST_F(RestoreOnReceiver, TheMouseBackAfterSleepingIsCheckedAndNotWritten)
{
    // Longer than the receiver's watchdog: the connection went down and comes back.
    wakeAfter(7000ms);
    ASSERT_TRUE(rig.runUntil([&] { return settled(1); }, kRestoreLimit));
    EXPECT_EQ(rig.checks.lines(), (std::vector<std::string>{"verified 2.4g"}));
    EXPECT_EQ(settingsWrites(rig.mouse), 0);
}

TEST_F(RestoreOnReceiver, AMouseThatForgotWhileAsleepIsRestored)
{
    rig.mouse.setPowered(false);
    rig.mouse.forgetSettings();
    rig.run(7000ms);
    rig.mouse.setPowered(true);
    rig.mouse.setBattery(80);
    ASSERT_TRUE(rig.runUntil([&] { return settled(2); }, kRestoreLimit));
    EXPECT_EQ(rig.checks.lines(), (std::vector<std::string>{"verified 2.4g", "restored 2.4g"}));
    EXPECT_EQ(settingsOf(rig.mouse.state()), given);
}

// Ten reconnects in five seconds, the mouse having lost its settings: one restore.
TEST_F(RestoreOnReceiver, ALinkThatFlapsMakesOneRestore)
{
    rig.mouse.forgetSettings();
    for (int i = 0; i < 10; ++i) {
        rig.mouse.plugReceiver(receiver, false);
        rig.run(250ms);
        rig.mouse.plugReceiver(receiver, true);
        rig.run(250ms);
    }
    ASSERT_TRUE(rig.runUntil([&] { return settled(2); }, kRestoreLimit));
    EXPECT_EQ(rig.checks.lines(), (std::vector<std::string>{"verified 2.4g", "restored 2.4g"}));
    int prologues = 0;
    for (const std::string& r : rig.acceptedReports())
        prologues += r == "prologue";
    EXPECT_EQ(prologues, 1);
    EXPECT_EQ(settingsOf(rig.mouse.state()), given);
}

TEST_F(RestoreOnReceiver, AComputerAwakeWithoutTheMouseDoesNothing)
{
    rig.mouse.plugReceiver(receiver, false);
    ASSERT_TRUE(rig.runUntil([&] { return !rig.mode().anyConnected.load(); }, 1000ms));
    rig.mouse.clearLog();
    rig.reconciler()->trigger();
    rig.run(10000ms);
    rig.runtime->waitUntilIdle();
    EXPECT_TRUE(rig.checks.lines().empty());
    EXPECT_TRUE(rig.mouse.log().empty());
    EXPECT_FALSE(rig.window.running(TimerId::SettingsCheck));
}

// Faults that no try gets past: the tries after 1, 2 and 4 s, then one failure notice and no
// more tries until the next trigger, whose failure says nothing new.
TEST_F(RestoreOnReceiver, AMouseThatNeverTakesTheRestoreEndsInOneNotice)
{
    struct Case {
        const char* name;
        std::function<void(SimFaults&)> fault;
        const char* notice;
    };
    const Case cases[] = {
        {"refuses every write", [](SimFaults& f) { f.failWrites = -1; }, "failed write failed"},
        {"never answers", [](SimFaults& f) { f.noAnswers = true; }, "failed no answer"},
        {"answers short", [](SimFaults& f) { f.shortReads = true; }, "failed no answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.checks.clear();
        rig.mouse.forgetSettings();
        SimFaults f{};
        c.fault(f);
        rig.mouse.setFaults(f);
        const Milliseconds start = rig.clock.now();
        rig.reconciler()->trigger();
        ASSERT_TRUE(rig.runUntil([&] { return settled(1); }, 120000ms));
        EXPECT_EQ(rig.checks.lines(), (std::vector<std::string>{c.notice}));
        // Three tries after the first, the last one four seconds after the third.
        EXPECT_GE(rig.clock.now() - start, 1000ms + 1000ms + 2000ms + 4000ms);
        rig.run(20000ms);
        EXPECT_EQ(rig.checks.lines().size(), 1u);

        rig.reconciler()->trigger();
        ASSERT_TRUE(rig.runUntil([&] { return rig.runtime->waitUntilIdle(), !rig.window.running(TimerId::SettingsCheck); },
                                 120000ms));
        EXPECT_EQ(rig.checks.lines().size(), 1u);

        // Once the fault is gone, the next trigger restores, and a later failure is told again.
        rig.mouse.setFaults({});
        rig.reconciler()->trigger();
        ASSERT_TRUE(rig.runUntil([&] { return settled(2); }, kRestoreLimit));
        EXPECT_EQ(rig.checks.lines().back(), "restored 2.4g");
        EXPECT_EQ(settingsOf(rig.mouse.state()), given);
    }
}

TEST(RestoreOn4k, AReceiverThatTakesNoSettingsOnlyTellsThatTheyDiffer)
{
    RuntimeRig rig{nullptr, Listeners::OnTheClock, RuntimeRig::Bluetooth::Transport, RuntimeRig::SettingsChecks::On};
    rig.mouse.addReceiver(Link::Receiver4kA);
    rig.mouse.setBatteryInterval(1000ms);
    rig.start();
    ASSERT_TRUE(rig.runUntil([&] { return rig.mode().receiver4kAConnected.load(); }, 3000ms));
    // What the mouse was given, as an apply over another connection left it.
    rig.runtime->profiles().setLastApplied(rig.record());
    rig.mouse.clearLog();

    DeviceState changed = rig.mouse.state();
    changed.lighting.mode = 9;
    rig.mouse.setState(changed);
    rig.reconciler()->trigger();
    ASSERT_TRUE(rig.runUntil([&] { return rig.runtime->waitUntilIdle(), !rig.checks.lines().empty(); }, kRestoreLimit));
    EXPECT_EQ(rig.checks.lines(), (std::vector<std::string>{"failed cannot write settings"}));
    EXPECT_GT(readBackRequests(rig.mouse), 0);
    EXPECT_EQ(settingsWrites(rig.mouse), 0);
    EXPECT_EQ(rig.mouse.state().lighting.mode, 9);
}

} // namespace
} // namespace kestrova::test
