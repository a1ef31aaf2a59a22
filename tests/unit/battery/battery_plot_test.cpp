/*
 * Checks how a battery history becomes a plot and how a time left becomes a rounded range. The
 * fixture plays one fixed day through the rig and notes the wall time at each turning point, so
 * that the tests can compare the plot's lines, shading and marks with those times. The tests of
 * ticks and rounding need no history and pass their input directly.
 */
#include <gtest/gtest.h>

#include "battery/battery_plot.h"
#include "battery/battery_texts.h"
#include "support/battery_rig.h"

namespace kestrova::test {
namespace {

// A day: two hours of use, a disconnection, an hour of use, a charge, an hour of use, a sleep.
struct PlotDay : ::testing::Test {
    BatteryRig rig;
    // By the minutes given to the rig, the mouse is away from minute 120 to 210, charges from 270
    // to 330 and sleeps from 390 to 510.
    EpochMs disconnectedAt = 0, reconnectedAt = 0, chargeFrom = 0, chargeTo = 0;

    void SetUp() override
    {
        rig.see();
        rig.use(120, 6);
        disconnectedAt = rig.clock.wall;
        rig.disconnect(90);
        reconnectedAt = rig.clock.wall;
        rig.use(60, 6);
        chargeFrom = rig.clock.wall;
        rig.chargeFully(60);
        chargeTo = rig.clock.wall;
        rig.use(60, 6);
        rig.sleep(120);
        rig.use(30, 6);
    }
    // The last argument is the local zone's offset from UTC, zero here.
    BatteryPlot plot(PlotRange range = PlotRange::Day) { return buildBatteryPlot(rig.records(), rig.clock.wall, range, 0); }
};

TEST_F(PlotDay, GapsAreGapsAndChargingIsShaded)
{
    const BatteryPlot p = plot();
    // Before the disconnection, between it and the charge, after the charge, after the sleep.
    ASSERT_EQ(p.lines.size(), 4u);
    EXPECT_EQ(p.lines[0].back().to, disconnectedAt);
    EXPECT_EQ(p.lines[1].front().from, reconnectedAt);
    for (const PlotLine& line : p.lines)
        for (std::size_t i = 1; i < line.size(); ++i)
            EXPECT_EQ(line[i - 1].to, line[i].from) << "a step holds its level until the next reading";
    ASSERT_EQ(p.charging.size(), 1u);
    EXPECT_EQ(p.charging[0].from, chargeFrom);
    EXPECT_GE(p.charging[0].to, chargeTo - 5 * kMsPerMinute);

    // The middle of the 90-minute gap gives neither a level nor charging, and the middle of the
    // charge gives charging without a level. At 6 points an hour the level falls by one every ten
    // minutes, so minute 61 reads 100 - 6 = 94.
    EXPECT_EQ(plotReadingAt(p, disconnectedAt + 45 * kMsPerMinute), PlotReading{});
    EXPECT_EQ(plotReadingAt(p, chargeFrom + 30 * kMsPerMinute), (PlotReading{std::nullopt, true}));
    EXPECT_EQ(plotReadingAt(p, kMonday + 61 * kMsPerMinute), (PlotReading{94, false}));

    std::vector<PlotMarkKind> marks;
    for (const PlotMark& m : p.marks)
        marks.push_back(m.kind);
    // Reconnecting, waking and charging get no mark of their own.
    EXPECT_EQ(marks, (std::vector{PlotMarkKind::Disconnected, PlotMarkKind::Suspended}));
}

TEST_F(PlotDay, TheRangeClipsTheLinesAndSetsTheTicks)
{
    // Time passes without a reading, which pushes the early lines out of the day's range while the
    // week still holds them.
    rig.advance(20 * kMsPerHour);
    const BatteryPlot day = plot(PlotRange::Day);
    for (const PlotLine& line : day.lines)
        for (const PlotStep& s : line)
            EXPECT_TRUE(s.from >= day.from && s.to <= day.to);
    EXPECT_LT(day.lines.size(), plot(PlotRange::Week).lines.size());

    struct Case {
        PlotRange range;
        std::size_t ticks;
        EpochMs step;
    } cases[] = {{PlotRange::Day, 7, 3 * kMsPerHour}, {PlotRange::Week, 6, kMsPerDay}, {PlotRange::Month, 5, 5 * kMsPerDay}};
    for (const Case& c : cases) {
        // Adding the offset turns a tick into local time: 22:00 UTC is midnight there. Month ticks
        // are checked against whole days only, because steps of five days need not fall on
        // multiples of five days since the epoch.
        const BatteryPlot p = buildBatteryPlot({}, kMonday + 90 * kMsPerMinute, c.range, 2 * kMsPerHour);
        ASSERT_EQ(p.ticks.size(), c.ticks);
        // Local midnight (or a local hour divisible by three) in a zone two hours east.
        for (const PlotTick& t : p.ticks)
            EXPECT_EQ((t.time + 2 * kMsPerHour) % (c.range == PlotRange::Month ? kMsPerDay : c.step), 0);
    }
}

TEST(BatteryTexts, TheRangeIsRoundedOutward)
{
    // The flag says that the bounds are in minutes, rounded to tens: 0.75 hours is 45 minutes and
    // goes down to 40, 1.1 hours is 66 and goes up to 70. The last row shows that equal bounds
    // still give a range with some width.
    struct Case {
        double shortestHours, longestHours;
        RoundedRange expected;
    } cases[] = {
        {9.3, 11.2, {9, 12, false}},
        {10.0, 10.2, {10, 11, false}},
        {0.75, 1.1, {40, 70, true}},
        {0.5, 0.5, {30, 40, true}},
    };
    for (const Case& c : cases) {
        const TimeLeft left{static_cast<EpochMs>(c.shortestHours * kMsPerHour),
                            static_cast<EpochMs>(c.longestHours * kMsPerHour)};
        EXPECT_EQ(roundedTimeLeft(left), c.expected) << c.shortestHours << " to " << c.longestHours;
    }
}

} // namespace
} // namespace kestrova::test
