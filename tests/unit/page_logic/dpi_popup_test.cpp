/*
 * Checks where the DPI popup appears and how long it stays, using simulated time and no window.
 * The first report asks for the popup to be created, later ones update it and start the two
 * seconds again, and onTimer() tells the caller when to close it.
 */
#include "page/dpi_popup_rules.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "common/messages.h"
#include "support/recording_target.h"

namespace kestrova {
namespace {

using ::testing::ElementsAre;

TEST(DpiPopupPlacement, SitsInTheLowerRightOfTheWorkArea)
{
    // The popup's corner lies 210 left of the right edge and 60 above the bottom: 1920 - 210 =
    // 1710 and 1040 - 60 = 980. With a size of 200 by 50 that leaves a margin of 10 on both sides.
    EXPECT_EQ(dpiPopupPlacement(ScreenRect{0, 0, 1920, 1040}), (WindowPlacement{1710, 980, 200, 50}));
    // A panel on the left and one at the top take no room from the popup's corner.
    EXPECT_EQ(dpiPopupPlacement(ScreenRect{64, 32, 1920, 1080}), (WindowPlacement{1710, 1020, 200, 50}));
    // A second screen to the right of the first.
    EXPECT_EQ(dpiPopupPlacement(ScreenRect{1920, 0, 3200, 1024}), (WindowPlacement{2990, 964, 200, 50}));
}

class DpiPopupTest : public ::testing::Test {
protected:
    void runUntil(long long ms)
    {
        target.runUntil(Milliseconds{ms}, [this](TimerId id) {
            // Only a timer that the popup takes as its own counts as a close, and the simulated
            // time is noted at that moment.
            if (popup.onTimer(id))
                closedAt.push_back(target.clock().now().count());
        });
    }

    test::RecordingTarget target;
    DpiPopupState popup{target};
    std::vector<long long> closedAt;
};

TEST_F(DpiPopupTest, ClosesTwoSecondsAfterTheLastReport)
{
    EXPECT_EQ(popup.report(), DpiPopupAction::Create);
    runUntil(1500);
    EXPECT_EQ(popup.report(), DpiPopupAction::Update);
    runUntil(3000);
    EXPECT_TRUE(popup.shown());

    runUntil(10000);

    // The report at 1500 restarted the wait, so the close comes at 1500 + 2000 = 3500 and not at
    // 2000.
    EXPECT_THAT(closedAt, ElementsAre(3500));
    EXPECT_FALSE(popup.shown());
    EXPECT_FALSE(target.running(TimerId::DpiPopupClose));
}

TEST_F(DpiPopupTest, AReportAfterTheCloseCreatesANewPopup)
{
    popup.report();
    runUntil(2500);
    ASSERT_THAT(closedAt, ElementsAre(2000));

    EXPECT_EQ(popup.report(), DpiPopupAction::Create);
    EXPECT_TRUE(target.running(TimerId::DpiPopupClose));
    runUntil(10000);
    // The time has moved on to 2500 before the second popup, which therefore closes at 4500.
    EXPECT_THAT(closedAt, ElementsAre(2000, 4500));
}

TEST_F(DpiPopupTest, ClosingItOtherwiseStopsTheTimer)
{
    popup.report();
    // The window went away by other means. The state must forget it and stop the timer, or a close
    // would still be reported at 2000.
    popup.closed();
    EXPECT_FALSE(popup.shown());
    runUntil(10000);
    EXPECT_TRUE(closedAt.empty());
    EXPECT_EQ(popup.report(), DpiPopupAction::Create);
}

TEST_F(DpiPopupTest, OtherTimersAreNotItsOwn)
{
    popup.report();
    EXPECT_FALSE(popup.onTimer(TimerId::DeferredApply));
    EXPECT_TRUE(popup.shown());
}

} // namespace
} // namespace kestrova
