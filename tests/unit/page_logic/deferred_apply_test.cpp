#include "page/deferred_apply.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "common/messages.h"
#include "timer_target.h"

namespace kestrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DeferredApplyTest : public ::testing::Test {
protected:
    void runUntil(long long ms)
    {
        target.runUntil(ms, [this](unsigned id) { EXPECT_TRUE(deferred.onTimer(id)); });
    }

    test::TimerTarget target;
    DeferredApply deferred{target};
};

TEST_F(DeferredApplyTest, ABurstOfSliderMovesGivesOneApplyHalfASecondAfterTheLast)
{
    for (long long at : {0, 120, 240, 360, 480}) {
        runUntil(at);
        deferred.restart(500);
    }
    runUntil(5000);

    EXPECT_THAT(target.postTimes(UM_QUEUE_WORKER_JOB), ElementsAre(980));
    ASSERT_EQ(target.posts.size(), 1u);
    EXPECT_EQ(target.posts[0].wParam, 0u);
    EXPECT_EQ(target.posts[0].lParam, 0);
    EXPECT_FALSE(target.running(TIMER_DEFERRED_APPLY));
}

TEST_F(DeferredApplyTest, ALaterChangeTakesOverTheDelay)
{
    deferred.restart(500); // a slider
    runUntil(100);
    deferred.restart(200); // then the lighting mode
    runUntil(1000);

    EXPECT_THAT(target.postTimes(UM_QUEUE_WORKER_JOB), ElementsAre(300));
}

TEST_F(DeferredApplyTest, ChangesAfterAnApplyGiveAnotherOne)
{
    deferred.restart(500);
    runUntil(600);
    deferred.restart(500);
    runUntil(2000);

    EXPECT_THAT(target.postTimes(UM_QUEUE_WORKER_JOB), ElementsAre(500, 1100));
}

TEST_F(DeferredApplyTest, OtherTimersAreNotItsOwn)
{
    for (unsigned id : {TIMER_SETTINGS_SCROLL, TIMER_DPI_POPUP_CLOSE, TIMER_WATCHDOG_24G})
        EXPECT_FALSE(deferred.onTimer(id));
    EXPECT_THAT(target.posts, IsEmpty());
    EXPECT_THAT(target.log, IsEmpty());
}

TEST(ApplyRequest, IsAQueuedWorkerJobForAnApply)
{
    test::TimerTarget target;
    requestApply(target);
    ASSERT_EQ(target.posts.size(), 1u);
    EXPECT_EQ(target.posts[0].message, UM_QUEUE_WORKER_JOB);
    EXPECT_EQ(target.posts[0].wParam, 0u);
}

} // namespace
} // namespace kestrova
