#include "profiles/profile_switcher.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using namespace std::chrono_literals;

FocusedWindow app(std::string id, std::string title = {}) { return {std::move(id), "", "", std::move(title)}; }

// A switcher over two rules, a default and a virtual clock; select() does what the program does
// with a decision.
class ProfileSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(rules.add({{"xclock", "", ""}, u"Clock", false}), "");
        ASSERT_EQ(rules.add({{"xmessage", "", ""}, u"Message", false}), "");
        rules.setDefault({u"Desktop", false});
        state.selectedProfile = u"Desktop";
        state.profiles = {u"Desktop", u"Clock", u"Message"};
    }
    // Reports window at the current time, then lets `steady` pass and settles.
    SwitchDecision focusFor(const FocusedWindow& window, Milliseconds steady = kFocusSettleTime)
    {
        switcher.focusChanged(window, now);
        now += steady;
        return settleNow();
    }
    SwitchDecision settleNow()
    {
        SwitchDecision d = switcher.settle(rules, state, now);
        if (d.select)
            state.selectedProfile = d.select;
        return d;
    }

    AppRules rules;
    SwitchState state;
    ProfileSwitcher switcher{"org.kestrova.Kestrova"};
    Milliseconds now{1000};
};

TEST_F(ProfileSwitcherTest, SelectsTheRulesProfileOnceTheFocusHoldsStill)
{
    EXPECT_EQ(switcher.focusChanged(app("xclock"), now), now + 300ms);
    now += 299ms;
    const SwitchDecision early = settleNow();
    EXPECT_FALSE(early.select);
    EXPECT_EQ(early.retryAt, now + 1ms);
    now += 1ms;
    EXPECT_EQ(settleNow().select, u"Clock");
    // The same window again is no change; the default for the desktop is.
    EXPECT_EQ(switcher.focusChanged(app("xclock"), now), std::nullopt);
    EXPECT_EQ(focusFor(app("xfdesktop")).select, u"Desktop");
    // Nothing when the profile is the selected one already.
    EXPECT_FALSE(focusFor(app("thunar")).select);
}

TEST_F(ProfileSwitcherTest, AStormOfFocusChangesSelectsOnlyWhereTheFocusRests)
{
    std::optional<Milliseconds> settleAt;
    for (int i = 0; i < 1000; ++i) {
        settleAt = switcher.focusChanged(app(i % 2 ? "xclock" : "xmessage"), now);
        now += 1ms;
        EXPECT_FALSE(settleNow().select) << i;
    }
    // The last report was xclock, a millisecond ago.
    EXPECT_EQ(settleAt, now - 1ms + kFocusSettleTime);
    now = *settleAt;
    EXPECT_EQ(settleNow().select, u"Clock");
}

TEST_F(ProfileSwitcherTest, TheProgramsOwnWindowAndItsDialogsPauseSwitching)
{
    // The user goes to the program before the focus settled: nothing is selected.
    switcher.focusChanged(app("xclock"), now);
    EXPECT_FALSE(switcher.ownWindowInFront());
    now += 100ms;
    EXPECT_EQ(switcher.focusChanged(app("org.kestrova.Kestrova"), now), std::nullopt);
    EXPECT_TRUE(switcher.ownWindowInFront());
    EXPECT_EQ(switcher.focusChanged({"Kestrova", "kestrova", "kestrova", ""}, now), std::nullopt); // on X11
    EXPECT_TRUE(switcher.ownWindowInFront());
    now += 1s;
    EXPECT_FALSE(settleNow().select);

    // A dialog of ours is open when the focus settles: it waits until the dialog is gone.
    switcher.focusChanged(app("xmessage"), now);
    now += kFocusSettleTime;
    state.paused = true;
    const SwitchDecision paused = settleNow();
    EXPECT_FALSE(paused.select);
    ASSERT_TRUE(paused.retryAt);
    state.paused = false;
    now = *paused.retryAt;
    EXPECT_EQ(settleNow().select, u"Message");
}

TEST_F(ProfileSwitcherTest, AProfilePickedByHandHoldsUntilAnotherApplicationTakesTheFocus)
{
    EXPECT_EQ(focusFor(app("xclock", "one")).select, u"Clock");
    // The user picks another profile in the program's window, then goes back to the same program.
    switcher.focusChanged(app("org.kestrova.Kestrova"), now);
    state.selectedProfile = u"Message";
    switcher.manualSelection();
    const SwitchDecision back = focusFor(app("xclock", "one"));
    EXPECT_FALSE(back.select);
    EXPECT_TRUE(back.heldByHand) << "the rule's profile differs, and the hold is told";
    EXPECT_FALSE(focusFor(app("xclock", "another title")).select);
    EXPECT_EQ(state.selectedProfile, u"Message");
    // Another application: the rules decide again.
    EXPECT_EQ(focusFor(app("xfdesktop")).select, u"Desktop");
    EXPECT_EQ(focusFor(app("xclock")).select, u"Clock");
}

TEST_F(ProfileSwitcherTest, OnlyAnotherApplicationThatHoldsTheFocusEndsAHold)
{
    EXPECT_EQ(focusFor(app("xclock")).select, u"Clock");
    // Picked (through the session service) while the clock is in front; then the user visits the
    // program and comes back. The window manager reports nothing in front between windows, and
    // the way back passes another application for a moment.
    state.selectedProfile = u"Message";
    switcher.manualSelection();
    const FocusedWindow nothing = app("");
    const FocusedWindow visits[] = {nothing, app("org.kestrova.Kestrova"), nothing, app("xmessage"), nothing};
    for (const FocusedWindow& w : visits) {
        switcher.focusChanged(w, now);
        now += 20ms;
        EXPECT_FALSE(settleNow().select) << w.appId;
    }
    const SwitchDecision back = focusFor(app("xclock"));
    EXPECT_FALSE(back.select);
    EXPECT_TRUE(back.heldByHand);
    // The desktop itself holding the focus is another application.
    EXPECT_EQ(focusFor(nothing).select, u"Desktop");
}

TEST_F(ProfileSwitcherTest, AConnectionThatCannotBeWrittenSelectsNothingAndSaysSoOnce)
{
    state.writable = false;
    const SwitchDecision first = focusFor(app("xclock"));
    EXPECT_FALSE(first.select);
    EXPECT_TRUE(first.tellNotWritable);
    const SwitchDecision second = focusFor(app("xmessage"));
    EXPECT_FALSE(second.select);
    EXPECT_FALSE(second.tellNotWritable);
    state.writable = true;
    EXPECT_EQ(focusFor(app("xclock")).select, u"Clock");
}

TEST_F(ProfileSwitcherTest, KeepAndMissingProfilesSelectNothing)
{
    rules.setDefault({});
    state.selectedProfile = u"Clock";
    EXPECT_FALSE(focusFor(app("xfdesktop")).select);
    state.profiles = {u"Desktop", u"Clock"}; // "Message" deleted before the rules were told
    EXPECT_FALSE(focusFor(app("xmessage")).select);
    EXPECT_EQ(state.selectedProfile, u"Clock");
}

} // namespace
} // namespace kestrova
