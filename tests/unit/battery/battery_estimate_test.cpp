/*
 * Plays scenarios of mouse use through BatteryRig and checks what estimateBattery makes of the
 * records they leave. The order of the rig's calls is the scenario: each one adds to the records
 * or moves the clock, and an estimate covers what was played before it. Durations are given to the
 * rig in minutes and rates in points per hour, so the expected level, use and rate can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include "battery/battery_estimate.h"
#include "support/battery_rig.h"

namespace kestrova::test {
namespace {

double hours(EpochMs ms) { return static_cast<double>(ms) / kMsPerHour; }

// Now is the rig's wall clock, the one the scenario moves, not the machine's time.
BatteryEstimate estimate(BatteryRig& rig) { return estimateBattery(rig.records(), rig.clock.wall); }

TEST(BatteryEstimate, SteadyDrainGivesARangeAroundLevelOverRate)
{
    BatteryRig rig;
    rig.see();
    rig.use(4 * 60, 5); // 100 -> 80
    const BatteryEstimate e = estimate(rig);
    ASSERT_TRUE(e.rate && e.timeLeft);
    EXPECT_EQ(e.level, 80);
    EXPECT_NEAR(*e.rate, 5, 0.4);
    // 80 points at 5 per hour: 16 hours, within the range and the range not wider than the
    // one-point uncertainty at either end of the measured drop makes it.
    EXPECT_LT(hours(e.timeLeft->shortest), 16);
    EXPECT_GT(hours(e.timeLeft->longest), 16);
    // With one point of doubt at each end the drop of 20 is 18 to 22, so 4.5 to 5.5 an hour, and
    // 80 points last 14.5 to 17.8 hours.
    EXPECT_GT(hours(e.timeLeft->shortest), 14);
    EXPECT_LT(hours(e.timeLeft->longest), 18.5);
}

TEST(BatteryEstimate, NoRangeBeforeATenPointDropOverTwoHoursOfUse)
{
    // The first two rows each miss just one of the two conditions; the last meets both, with 12.5
    // points in 125 minutes.
    struct Case {
        int minutes;
        double pointsPerHour;
        bool estimated;
    } cases[] = {
        {3 * 60, 2.9, false}, // two hours and more, but 9 points
        {90, 12, false},      // 18 points, in an hour and a half
        {2 * 60 + 5, 6, true},
    };
    for (const Case& c : cases) {
        BatteryRig rig;
        rig.see();
        rig.use(c.minutes, c.pointsPerHour);
        EXPECT_EQ(estimate(rig).timeLeft.has_value(), c.estimated) << c.minutes << " min at " << c.pointsPerHour;
    }
    BatteryRig empty;
    EXPECT_FALSE(estimate(empty).timeLeft);
    EXPECT_FALSE(estimate(empty).level);
}

TEST(BatteryEstimate, SleepsAndDisconnectionsAreNotUse)
{
    BatteryRig rig;
    rig.see();
    rig.use(90, 6);
    rig.sleep(8 * 60);
    rig.use(30, 6);
    rig.disconnect(3 * 60);
    rig.use(60, 6);
    const BatteryEstimate e = estimate(rig);
    ASSERT_TRUE(e.rate);
    // Use is 90 + 30 + 60 minutes. Dividing the 18 points by all 14 hours that passed would give
    // about 1.3 an hour instead of 6.
    EXPECT_NEAR(hours(e.useSinceCharge), 3, 0.25);
    EXPECT_NEAR(*e.rate, 6, 0.6);
}

TEST(BatteryEstimate, OnlyTheDrainSinceTheLastChargeCounts)
{
    BatteryRig rig;
    rig.see();
    rig.use(3 * 60, 10); // 100 -> 70
    rig.chargeFully(60);
    // The 30 points in three hours before the charge would be enough for a range, so its absence
    // shows that they are left out.
    rig.use(60, 4); // not enough since the charge
    BatteryEstimate e = estimate(rig);
    EXPECT_EQ(e.level, 96);
    EXPECT_FALSE(e.timeLeft);
    EXPECT_EQ(e.fullCycles, 0);

    rig.reading.charging = true;
    rig.reading.level.reset();
    rig.see();
    e = estimate(rig);
    EXPECT_TRUE(e.charging);
    EXPECT_FALSE(e.timeLeft);
}

TEST(BatteryEstimate, ClockSetForwardOrBackDoesNotCountAsUse)
{
    for (const EpochMs by : {kMsPerDay, -kMsPerDay}) {
        BatteryRig rig;
        rig.see();
        rig.use(60, 6);
        rig.setClock(by);
        rig.use(60, 6);
        const BatteryEstimate e = estimate(rig);
        EXPECT_LE(hours(e.useSinceCharge), 2.0) << by;
        // After a step back the estimate may count less use than there was, so only the upper
        // bound holds for both directions, and the rate is checked only when there is one.
        if (by > 0) {
            EXPECT_NEAR(hours(e.useSinceCharge), 2.0, 0.2);
        }
        if (e.rate) {
            EXPECT_NEAR(*e.rate, 6, 0.8) << by;
        }
    }
}

TEST(BatteryEstimate, AZeroWhileAsleepIsIgnored)
{
    BatteryRig rig;
    rig.see();
    rig.use(2 * 60, 6); // 100 -> 88
    rig.reading.level = 0;
    rig.see();
    rig.sleep(60);
    // Taken as real, the 0 would be a sudden drop of 88 points followed by a rise. Skipped, it
    // leaves three hours at 6 an hour, from 100 to 82.
    rig.reading.level = 88;
    rig.use(60, 6);
    const BatteryEstimate e = estimate(rig);
    ASSERT_TRUE(e.timeLeft);
    EXPECT_EQ(e.level, 82);
    EXPECT_NEAR(*e.rate, 6, 0.8);
}

TEST(BatteryEstimate, WearComparesTheLastFullCycleWithTheFirst)
{
    BatteryRig rig;
    rig.see();
    // A full cycle runs from one charge to the next, so the first drain needs a charge before it.
    rig.chargeFully(30);
    rig.use(8 * 60, 5); // 40 points in 8 hours
    rig.chargeFully(60);
    EXPECT_FALSE(estimate(rig).wear);
    EXPECT_EQ(estimate(rig).fullCycles, 1);
    rig.use(8 * 60, 6.25); // 50 points in 8 hours: 20 % shorter
    rig.chargeFully(60);
    rig.use(30, 6.25);
    const BatteryEstimate e = estimate(rig);
    EXPECT_EQ(e.fullCycles, 2);
    ASSERT_TRUE(e.wear);
    EXPECT_NEAR(e.wear->firstRate, 5, 0.2);
    EXPECT_NEAR(e.wear->lastRate, 6.25, 0.2);
    // A full battery lasts 100 / 5 = 20 hours in the first cycle and 100 / 6.25 = 16 in the last,
    // which is 20 % less.
    EXPECT_NEAR(e.wear->percentShorter, 20, 2);
    // Right after the charge the full cycles give the range.
    ASSERT_TRUE(e.timeLeft);
    // Half an hour at 6.25 takes about 3 points, which leaves 97. The faster cycle gives the short
    // end, 15.5 hours, and the slower one the long end, 19.4.
    EXPECT_NEAR(hours(e.timeLeft->shortest), 97 / 6.25, 0.5);
    EXPECT_NEAR(hours(e.timeLeft->longest), 97 / 5.0, 0.5);
}

} // namespace
} // namespace kestrova::test
