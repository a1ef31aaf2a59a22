/*
 * Works out the drain, the time left and the wear from the recorded spans and events. discharges()
 * groups the usable spans into runs of use, and estimateBattery() turns the runs that are long
 * enough into rates. Runs with a charge on both sides are full cycles: they give the wear and
 * widen the time left, while a last run that no charge has ended gives the current drain. Nothing
 * is kept between calls.
 */
#include "battery/battery_estimate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battery/battery_runs.h"

namespace kestrova {

namespace {

// Discharging spans between two charges (or the history's ends), with what they say about use.
struct Run {
    bool afterCharge = false;
    bool beforeCharge = false;
    // Summed over the segments from first reading to last, so the gaps between segments count
    // neither as use nor as drop.
    EpochMs use = 0;
    int drop = 0;
    // The drain is timed from level change to level change: the time a segment spends at its
    // first and last levels says nothing about how long a point lasts.
    EpochMs timed = 0;
    int timedDrop = 0;
    bool qualifies() const { return drop >= kMinimumDrop && use >= kMinimumUse && timed > 0; }
    double hours() const { return static_cast<double>(timed) / static_cast<double>(kMsPerHour); }
    // Divides by the timed hours, so call it only on a run that qualifies(). 12 points in 3 timed
    // hours are 4 points per hour.
    double rate() const { return timedDrop / hours(); }
};

bool levelRoseBetween(const BatterySpan& a, const BatterySpan& b, const std::vector<BatteryEvent>& events)
{
    if (b.level && a.level && *b.level > *a.level + kLevelNoise)
        return true;
    // The events must be sorted by time. One at a.end itself is passed over, since it may be the
    // rise that began a; one at b.start counts.
    auto it = std::upper_bound(events.begin(), events.end(), a.end,
                               [](EpochMs time, const BatteryEvent& e) { return time < e.time; });
    for (; it != events.end() && it->time <= b.start; ++it)
        if (it->kind == BatteryEventKind::LevelRose)
            return true;
    return false;
}

// A run is made of segments, each a stretch of spans without a gap. A gap closes only the segment,
// so a run goes on across a disconnection; a charge, a span without a level or a rise closes the
// whole run.
std::vector<Run> discharges(const std::vector<BatterySpan>& spans, const std::vector<BatteryEvent>& events)
{
    std::vector<Run> runs;
    std::optional<Run> run;
    const BatterySpan* segmentStart = nullptr;
    const BatterySpan* firstChange = nullptr;
    const BatterySpan* lastChange = nullptr;
    const BatterySpan* previous = nullptr;
    auto closeSegment = [&] {
        if (segmentStart && previous && run) {
            run->use += previous->end - segmentStart->start;
            run->drop += std::max(0, *segmentStart->level - *previous->level);
            // Two level changes are needed to time anything. Levels 80, 79, 78 and 77 starting at
            // hours 0, 1, 2 and 3, the last held until 3.5, give 3.5 hours of use and a drop of 3,
            // but 2 timed hours and a timed drop of 2.
            if (firstChange && lastChange != firstChange) {
                run->timed += lastChange->start - firstChange->start;
                run->timedDrop += std::max(0, *firstChange->level - *lastChange->level);
            }
        }
        segmentStart = firstChange = lastChange = nullptr;
    };
    auto closeRun = [&](bool beforeCharge) {
        closeSegment();
        if (run) {
            run->beforeCharge = beforeCharge;
            runs.push_back(*run);
        }
        run.reset();
    };
    bool charged = false;
    for (const BatterySpan& s : spans) {
        if (s.charging || !s.level) {
            closeRun(true);
            charged = true;
            previous = nullptr;
            continue;
        }
        // A rise without a charge splits the run, and neither half counts as having a charge on
        // that side.
        if (run && previous && levelRoseBetween(*previous, s, events)) {
            closeRun(false);
            charged = false;
        }
        if (!run) {
            run = Run{.afterCharge = charged};
            // Makes the test below open a new segment instead of joining the span to the run
            // before.
            previous = nullptr;
        }
        if (!previous || !followsWithoutGap(*previous, s, events)) {
            closeSegment();
            segmentStart = &s;
        } else if (s.level != previous->level) {
            if (!firstChange)
                firstChange = &s;
            lastChange = &s;
        }
        previous = &s;
        charged = false;
    }
    // The run still open at the end is marked as not before a charge, which is how
    // estimateBattery() recognises the current one.
    closeRun(false);
    return runs;
}

} // namespace

BatteryEstimate estimateBattery(const BatteryRecords& records, EpochMs now)
{
    BatteryEstimate estimate;
    const std::vector<BatterySpan> spans = usableSpans(records, now);
    if (spans.empty())
        return estimate;
    const BatterySpan& last = spans.back();
    estimate.charging = last.charging;
    estimate.level = last.charging ? std::nullopt : last.level;

    const std::vector<Run> runs = discharges(spans, records.events);
    std::vector<Run> cycles;
    for (const Run& r : runs)
        if (r.afterCharge && r.beforeCharge && r.qualifies())
            cycles.push_back(r);
    estimate.fullCycles = static_cast<int>(cycles.size());
    if (cycles.size() >= 2) {
        const double first = cycles.front().rate();
        const double latest = cycles.back().rate();
        // Compares how long a point lasts: a drain that went from 4 to 5 points per hour gives 20
        // % shorter. A slower drain would come out negative and is held at 0.
        const int shorter = static_cast<int>(std::lround(100.0 * (1.0 - first / latest)));
        estimate.wear = BatteryWear{first, latest, std::clamp(shorter, 0, 100)};
    }
    // Cycles and wear are already filled in, so they are given while charging too.
    if (!estimate.level)
        return estimate;

    std::vector<double> rates;
    if (!runs.empty() && !runs.back().beforeCharge) {
        const Run& current = runs.back();
        estimate.useSinceCharge = current.use;
        estimate.dropSinceCharge = current.drop;
        if (current.qualifies()) {
            estimate.rate = current.rate();
            // The mouse reports whole points, each change seen up to a point late or early.
            rates.push_back((current.timedDrop - 1) / current.hours());
            rates.push_back((current.timedDrop + 1) / current.hours());
        }
    }
    // Compared before subtracting because the sizes are unsigned. With 5 cycles and a limit of 3,
    // it starts at index 2.
    const std::size_t fromCycle = cycles.size() > kCyclesInRange ? cycles.size() - kCyclesInRange : 0;
    for (std::size_t i = fromCycle; i < cycles.size(); ++i)
        rates.push_back(cycles[i].rate());
    if (rates.empty())
        return estimate;
    // No current rate but some rates means they came from cycles, so cycles is not empty here.
    if (!estimate.rate)
        estimate.rate = cycles.back().rate();
    const auto [slowest, fastest] = std::minmax_element(rates.begin(), rates.end());
    const double level = *estimate.level;
    // The fastest drain gives the shortest time: level 60 at 4 to 5 points per hour leaves 12 to
    // 15 hours.
    estimate.timeLeft = TimeLeft{static_cast<EpochMs>(level / *fastest * kMsPerHour),
                                 static_cast<EpochMs>(level / *slowest * kMsPerHour)};
    return estimate;
}

} // namespace kestrova
