/*
 * Checks how the recorder turns a stream of readings into spans and events. Each look passes the
 * current clocks and status: an unchanged status lengthens the open span, a changed one closes it
 * and starts another, and jumps between the clocks reveal a sleep or a clock that was set. Most
 * tests go through BatteryRig, while the one that counts writes drives a BatteryRecorder directly
 * over its own history.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/battery_rig.h"

namespace kestrova::test {
namespace {

std::vector<BatteryEventKind> kinds(const BatteryRecords& records)
{
    std::vector<BatteryEventKind> out;
    for (const BatteryEvent& e : records.events)
        out.push_back(e.kind);
    return out;
}

TEST(BatteryRecorder, EqualStatusesFoldIntoOneSpanThatReachesTheLastLook)
{
    BatteryRig rig;
    rig.reading.level = 80;
    rig.see();
    for (int i = 0; i < 6; ++i) {
        rig.advance(5 * kMsPerMinute);
        rig.see();
    }
    // The clock stands still before this look, so the span of 80 ends at minute 30, the last time
    // that level was seen, and the span of 79 starts there.
    rig.reading.level = 79;
    rig.see();
    const BatteryRecords records = rig.records();
    ASSERT_EQ(records.spans.size(), 2u);
    EXPECT_EQ(records.spans[0], (BatterySpan{kMonday, kMonday + 30 * kMsPerMinute, 80, false, HistoryLink::Receiver24}));
    EXPECT_EQ(records.spans[1].level, 79);
    EXPECT_EQ(kinds(records), std::vector{BatteryEventKind::Connected});
}

TEST(BatteryRecorder, AStatusSeenEveryFewSecondsIsWrittenAboutOnceAMinute)
{
    // Counts the span writes and passes them on to a history in memory, so that the same run can
    // check both how often the recorder writes and what is kept.
    struct CountingHistory final : BatteryHistory {
        MemoryBatteryHistory memory;
        int spanWrites = 0;
        void putSpan(const BatterySpan& span) override { ++spanWrites, memory.putSpan(span); }
        void putEvent(const BatteryEvent& event) override { memory.putEvent(event); }
        BatteryRecords recordsSince(EpochMs since) override { return memory.recordsSince(since); }
    } history;
    BatteryRecorder recorder(history);
    ClockReading clock{kMonday, std::chrono::hours(1), std::chrono::hours(1)};
    const auto after = [&](int seconds) {
        // All three clocks move by the same amount, so the recorder sees neither a sleep nor a
        // changed clock that would split the span.
        clock.wall += seconds * 1000;
        clock.awake += std::chrono::seconds(seconds);
        clock.sinceBoot += std::chrono::seconds(seconds);
    };
    for (int i = 0; i < 300; ++i) { // ten minutes
        recorder.observe(clock, {HistoryLink::Bluetooth, 64, false});
        after(2);
    }
    // One write a minute for ten minutes, plus the first, makes 11; a write for each look would
    // make 300.
    EXPECT_LE(history.spanWrites, 11);
    // The last equal look was at 299 x 2 = 598 seconds and this one is at 600. Closing the span
    // has to write its end once more, or the stored end would stay at the last write of the
    // minute.
    recorder.observe(clock, {HistoryLink::Bluetooth, 63, false});
    const BatteryRecords records = history.recordsSince(0);
    ASSERT_EQ(records.spans.size(), 2u);
    EXPECT_EQ(records.spans[0].end, kMonday + 598'000) << "the closed span reaches its last reading";
}

TEST(BatteryRecorder, EventsExplainTheGaps)
{
    BatteryRig rig;
    rig.see();
    rig.use(30, 4);
    rig.disconnect(20);
    rig.sleep(60);
    rig.chargeFully(30);
    rig.use(10, 4);
    // Stopping while the mouse is connected adds the final Disconnected event.
    rig.recorder.stop(rig.clock);
    const std::vector expected{BatteryEventKind::Connected,       BatteryEventKind::Disconnected,
                               BatteryEventKind::Connected,       BatteryEventKind::Suspended,
                               BatteryEventKind::Resumed,         BatteryEventKind::ChargingStarted,
                               BatteryEventKind::ChargingEnded,   BatteryEventKind::Disconnected};
    const BatteryRecords records = rig.records();
    EXPECT_EQ(kinds(records), expected);
    // The sleep began where the awake time since the last look ended.
    const auto suspended = std::find_if(records.events.begin(), records.events.end(),
                                        [](const BatteryEvent& e) { return e.kind == BatteryEventKind::Suspended; });
    // 30 minutes of use and 20 of disconnection put the start of the sleep at minute 50, and its
    // 60 minutes put the Resumed event that follows at 110.
    EXPECT_EQ(suspended->time, kMonday + 50 * kMsPerMinute);
    EXPECT_EQ(std::next(suspended)->time, kMonday + 110 * kMsPerMinute);
    // While charging the mouse gives no level, and the span says so.
    EXPECT_TRUE(std::any_of(records.spans.begin(), records.spans.end(),
                            [](const BatterySpan& s) { return s.charging && !s.level; }));
}

TEST(BatteryRecorder, ClockSetEitherWayIsAnEventAndStartsANewSpan)
{
    for (const EpochMs by : {kMsPerDay, -kMsPerDay}) {
        BatteryRig rig;
        rig.reading.level = 60;
        rig.see();
        rig.advance(kMsPerMinute);
        // The level stays at 60, so only the clock can be the reason for a second span.
        rig.setClock(by);
        rig.see();
        const BatteryRecords records = rig.records();
        auto events = kinds(records);
        // A clock set back can turn the order in time round, so the kinds are compared in the
        // order of their enum values.
        std::sort(events.begin(), events.end());
        EXPECT_EQ(events, (std::vector{BatteryEventKind::Connected, BatteryEventKind::ClockChanged})) << by;
        EXPECT_EQ(records.spans.size(), 2u) << by;
        // Lengthening the old span across a step back would put its end before its start.
        for (const BatterySpan& s : records.spans)
            EXPECT_GE(s.end, s.start);
    }
}

TEST(BatteryRecorder, ALevelThatRisesWithoutChargingIsMarkedButNoiseAndWakingFromZeroAreNot)
{
    // A rise of one or two points passes as noise and a rise of ten is marked; the rows leave open
    // where between them the limit lies. A rise from 0 is not marked, however large.
    struct Case {
        int from;
        int to;
        bool marked;
    } cases[] = {{50, 51, false}, {50, 52, false}, {50, 60, true}, {0, 70, false}};
    for (const Case& c : cases) {
        BatteryRig rig;
        rig.reading.level = c.from;
        rig.see();
        rig.advance(kMsPerMinute);
        rig.reading.level = c.to;
        rig.see();
        const auto events = kinds(rig.records());
        EXPECT_EQ(std::count(events.begin(), events.end(), BatteryEventKind::LevelRose), c.marked ? 1 : 0)
            << c.from << " -> " << c.to;
    }
}

} // namespace
} // namespace kestrova::test
