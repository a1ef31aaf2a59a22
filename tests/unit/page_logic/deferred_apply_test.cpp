/*
 * Checks in simulated time that changes to settings are gathered into one apply. Each restart()
 * sets the single timer anew with its own delay, and when that timer runs out onTimer() posts the
 * worker job and the timer stops. A plain request posts the same job at once.
 */
#include "page/deferred_apply.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "common/messages.h"
#include "support/recording_target.h"

namespace kestrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

class DeferredApplyTest : public ::testing::Test {
protected:
    // ms is a point in time since the start, not a duration. Each timer that fires on the way must
    // be accepted by deferred.
    void runUntil(long long ms)
    {
        target.runUntil(Milliseconds{ms}, [this](TimerId id) { EXPECT_TRUE(deferred.onTimer(id)); });
    }

    test::RecordingTarget target;
    DeferredApply deferred{target};
};

TEST_F(DeferredApplyTest, ABurstOfSliderMovesGivesOneApplyHalfASecondAfterTheLast)
{
    // The moves are 120 ms apart, less than the delay of 500, so each one pushes the apply back:
    // 480 + 500 = 980.
    for (long long at : {0, 120, 240, 360, 480}) {
        runUntil(at);
        deferred.restart(500);
    }
    runUntil(5000);

    EXPECT_THAT(target.postTimes<message::QueueWorkerJob>(), ElementsAre(980ms));
    EXPECT_THAT(target.posts(), ElementsAre(Message{message::QueueWorkerJob{WorkerJob::Apply}}));
    EXPECT_FALSE(target.running(TimerId::DeferredApply));
}

TEST_F(DeferredApplyTest, ALaterChangeTakesOverTheDelay)
{
    deferred.restart(500); // a slider
    runUntil(100);
    // The newer delay replaces the older even when it ends sooner: 100 + 200 = 300, and nothing
    // follows at 500.
    deferred.restart(200); // then the lighting mode
    runUntil(1000);

    EXPECT_THAT(target.postTimes<message::QueueWorkerJob>(), ElementsAre(300ms));
}

TEST_F(DeferredApplyTest, ChangesAfterAnApplyGiveAnotherOne)
{
    deferred.restart(500);
    runUntil(600);
    // The first apply went out at 500, so this restart at 600 begins a new wait that ends at 1100.
    deferred.restart(500);
    runUntil(2000);

    EXPECT_THAT(target.postTimes<message::QueueWorkerJob>(), ElementsAre(500ms, 1100ms));
}

TEST_F(DeferredApplyTest, OtherTimersAreNotItsOwn)
{
    for (const TimerId id : {TimerId::SettingsScroll, TimerId::DpiPopupClose, TimerId::Watchdog24G})
        EXPECT_FALSE(deferred.onTimer(id));
    EXPECT_THAT(target.posts(), IsEmpty());
    EXPECT_THAT(target.log(), IsEmpty());
}

TEST(ApplyRequest, IsAQueuedWorkerJobForAnApply)
{
    test::RecordingTarget target;
    requestApply(target);
    EXPECT_THAT(target.posts(), ElementsAre(Message{message::QueueWorkerJob{WorkerJob::Apply}}));
}

} // namespace
} // namespace kestrova
