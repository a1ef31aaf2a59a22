// The settings checks' timing, with the worker played by the test: triggers push the check back
// until they settle, the tries after a failure come 1, 2 and 4 s apart, a trigger during a check
// makes one more, and with restoring off a trigger only sends what is owed.

#include <gtest/gtest.h>

#include "common/messages.h"
#include "protocol/settings_reconciler.h"
#include "support/recording_target.h"

namespace kestrova::test {
namespace {

class Told final : public SettingsCheckListener {
public:
    void settingsVerified(Link) override { lines.push_back("verified"); }
    void settingsRestored(Link) override { lines.push_back("restored"); }
    void restoreFailed(std::optional<Delivery>) override { lines.push_back("failed"); }
    std::vector<std::string> lines;
};

struct Queued {
    CheckPhase phase;
    bool owed;
};

class Reconciler : public ::testing::Test {
protected:
    SettingsCheckResult result(CheckPhase phase, CheckVerdict verdict)
    {
        SettingsCheckResult r;
        r.phase = phase;
        r.verdict = verdict;
        r.link = Link::Receiver24;
        return r;
    }
    // The check timer falls due.
    void due() { ASSERT_TRUE(reconciler.onTimer(TimerId::SettingsCheck)); }

    RecordingTarget target;
    Told told;
    std::vector<Queued> queued;
    SettingsReconciler reconciler{target, told, [this](CheckPhase p, bool owed) { queued.push_back({p, owed}); }};
};

TEST_F(Reconciler, TriggersSettleIntoOneCheckThenAVerifyAfterARestore)
{
    for (int i = 0; i < 10; ++i)
        reconciler.trigger();
    EXPECT_EQ(target.period(TimerId::SettingsCheck), 1000u);
    EXPECT_TRUE(queued.empty());
    due();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].phase, CheckPhase::Check);
    EXPECT_EQ(target.period(TimerId::SettingsCheck), 0u);

    reconciler.checkEnded(result(CheckPhase::Check, CheckVerdict::Applied));
    EXPECT_EQ(target.period(TimerId::SettingsCheck), 3000u);
    due();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[1].phase, CheckPhase::Verify);
    reconciler.checkEnded(result(CheckPhase::Verify, CheckVerdict::Matches));
    EXPECT_EQ(told.lines, (std::vector<std::string>{"verified", "restored"}));
    EXPECT_EQ(target.period(TimerId::SettingsCheck), 0u);
}

TEST_F(Reconciler, FailuresAreTriedAgainAfterOneTwoAndFourSecondsThenToldOnce)
{
    reconciler.trigger();
    due();
    std::vector<unsigned> waits;
    for (int attempt = 0; attempt < 4; ++attempt) {
        reconciler.checkEnded(result(CheckPhase::Check, attempt % 2 ? CheckVerdict::NotVerified : CheckVerdict::ApplyFailed));
        waits.push_back(target.period(TimerId::SettingsCheck));
        if (waits.back())
            due();
    }
    EXPECT_EQ(waits, (std::vector<unsigned>{1000, 2000, 4000, 0}));
    EXPECT_EQ(queued.size(), 4u);
    EXPECT_EQ(told.lines, (std::vector<std::string>{"failed"}));
    // The apply it could not get through is still owed.
    EXPECT_TRUE(reconciler.applyOwed());
}

TEST_F(Reconciler, ATriggerDuringACheckMakesOneMoreCheck)
{
    reconciler.trigger();
    due();
    reconciler.trigger();
    reconciler.trigger();
    EXPECT_EQ(target.period(TimerId::SettingsCheck), 0u);
    reconciler.checkEnded(result(CheckPhase::Check, CheckVerdict::Matches));
    // Its answer may be stale: nothing told, one more check once the triggers have settled.
    EXPECT_TRUE(told.lines.empty());
    EXPECT_EQ(target.period(TimerId::SettingsCheck), 1000u);
    due();
    EXPECT_EQ(queued.size(), 2u);
    reconciler.checkEnded(result(CheckPhase::Check, CheckVerdict::Matches));
    EXPECT_EQ(told.lines, (std::vector<std::string>{"verified"}));
}

TEST_F(Reconciler, WithRestoringOffATriggerOnlySendsWhatIsOwed)
{
    reconciler.setEnabled(false);
    ApplyResult cut;
    cut.notSent.push_back({SettingsGroup::Lighting, -1, Delivery::DeviceGone});
    reconciler.applyEnded(cut);
    reconciler.trigger();
    due();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].phase, CheckPhase::SendOwed);
    EXPECT_TRUE(queued[0].owed);
    reconciler.checkEnded(result(CheckPhase::SendOwed, CheckVerdict::Applied));
    EXPECT_FALSE(reconciler.applyOwed());
    EXPECT_EQ(target.period(TimerId::SettingsCheck), 0u);
    EXPECT_TRUE(told.lines.empty());
}

} // namespace
} // namespace kestrova::test
