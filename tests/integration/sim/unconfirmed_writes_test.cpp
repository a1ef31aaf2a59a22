// What the mouse holds after writes that were not confirmed or could not be carried, against the
// virtual mouse on the virtual clock: an unacknowledged group is sent again after the user puts
// it back, and the polling rate over Bluetooth is never taken as set when the mouse has another.

#include <gtest/gtest.h>

#include "mouse_bench.h"
#include "profiles/profile_defaults.h"

namespace kestrova::test {
namespace {

// The job's bookkeeping around one apply: what reached the mouse goes into lastApplied, what was
// not confirmed becomes unknown.
struct Applier {
    MouseBench& bench;
    ProfileConfig last;
    ChangeSet unconfirmed;

    ApplyResult apply(const ProfileConfig& selected)
    {
        const ApplyResult r = bench.applyThroughTransport(selected, last, false, unconfirmed);
        recordDelivered(r, selected, last);
        settleUnconfirmed(unconfirmed, r);
        return r;
    }
};

TEST(UnconfirmedWrites, ALostAcknowledgementThenARevertLeavesTheMouseAsTheWindowShows)
{
    MouseBench bench;
    bench.connect(Path::Receiver24);
    const ProfileConfig original = defaultProfile(u"Revert");
    ASSERT_TRUE(bench.applyThroughTransport(original, original, true).reachedMouse());
    Applier job{bench, original, {}};

    ProfileConfig edited = original;
    edited.dpiValue[0] = 64; // 3200 DPI
    // The prologue is confirmed at once; the acknowledgement of the DPI report that follows it
    // is lost.
    SimFaults f = bench.mouse.faults();
    f.dropAcks = true;
    bench.clock.callAfter(Milliseconds{250}, [&] { bench.mouse.setFaults(f); });
    EXPECT_EQ(job.apply(edited).failure(), Delivery::NotAcknowledged);
    ASSERT_EQ(bench.mouse.state().stages[0].dpi, 3200) << "the report arrived; only its acknowledgement was lost";

    f.dropAcks = false;
    bench.mouse.setFaults(f);
    EXPECT_TRUE(job.apply(original).reachedMouse());
    EXPECT_EQ(bench.mouse.state().stages[0].dpi, original.dpiValue[0] * 50);
}

TEST(UnconfirmedWrites, ThePollingRateOverBluetoothIsSetOnlyWhenTheMouseHasItAlready)
{
    struct Case {
        const char* what;
        std::uint8_t mouseInterval; // what the mouse's link runs at
        std::int32_t profilePolling;
        bool known;                 // the mouse's rate was read before the apply
        bool reached;
    };
    const Case cases[] = {
        {"same rate, read first", 1, 3, true, true},
        {"another rate, read first", 8, 3, true, false},
        {"same rate, never read", 1, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseBench bench;
        bench.connect(Path::Bluetooth);
        DeviceState state = bench.mouse.state();
        state.pollingInterval = c.mouseInterval;
        bench.mouse.setState(state);
        ProfileConfig profile = defaultProfile(u"Bluetooth");
        profile.pollingRate = c.profilePolling;
        Applier job{bench, profile, ChangeSet::all()};
        if (c.known) {
            const ReadBackResult read = bench.queryThroughTransport(job.last);
            ASSERT_TRUE(read.awaitingNotification);
            job.unconfirmed.polling = false;
        }
        const ApplyResult r = bench.applyThroughTransport(profile, job.last, true, job.unconfirmed);
        EXPECT_EQ(r.reachedMouse(), c.reached);
        EXPECT_EQ(r.failure(), c.reached ? std::nullopt : std::optional(Delivery::NotCarried));
        // Everything the link can carry went.
        EXPECT_TRUE(r.wasSent(SettingsGroup::Dpi));
        EXPECT_TRUE(r.wasSent(SettingsGroup::Buttons));
        EXPECT_EQ(bench.mouse.refusedCount(), 0);
    }
}

} // namespace
} // namespace kestrova::test
