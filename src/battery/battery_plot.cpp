/*
 * Turns the battery records into what the plot draws over a window that ends now.
 * buildBatteryPlot() walks the usable spans once, clips them to the window and starts a new line
 * after each gap or charge, then adds the marks and ticks. plotReadingAt() searches the finished
 * plot and not the records, so it answers with the values that are drawn.
 */
#include "battery/battery_plot.h"

#include <algorithm>

#include "battery/battery_runs.h"

namespace kestrova {

namespace {

struct TickRule {
    EpochMs step;
    bool midnight;
};

TickRule tickRule(PlotRange range)
{
    switch (range) {
    case PlotRange::Day:
        return {3 * kMsPerHour, false};
    case PlotRange::Week:
        return {kMsPerDay, true};
    case PlotRange::Month:
        return {5 * kMsPerDay, true};
    }
    return {kMsPerDay, true};
}

// Rounds down for negative values too, where % alone would give a negative remainder: -1 with step
// 10 becomes -10.
EpochMs floorTo(EpochMs value, EpochMs step) { return value - ((value % step) + step) % step; }

// Events that begin the data again, and those about charging, get no mark.
std::optional<PlotMarkKind> markOf(BatteryEventKind kind)
{
    switch (kind) {
    case BatteryEventKind::Disconnected:
        return PlotMarkKind::Disconnected;
    case BatteryEventKind::Suspended:
        return PlotMarkKind::Suspended;
    case BatteryEventKind::ClockChanged:
        return PlotMarkKind::ClockChanged;
    case BatteryEventKind::LevelRose:
        return PlotMarkKind::LevelRose;
    default:
        return std::nullopt;
    }
}

} // namespace

EpochMs plotRangeLength(PlotRange range)
{
    switch (range) {
    case PlotRange::Day:
        return kMsPerDay;
    case PlotRange::Week:
        return 7 * kMsPerDay;
    case PlotRange::Month:
        return 30 * kMsPerDay;
    }
    return kMsPerDay;
}

BatteryPlot buildBatteryPlot(const BatteryRecords& records, EpochMs now, PlotRange range, EpochMs utcOffset)
{
    BatteryPlot plot;
    plot.range = range;
    plot.to = now;
    plot.from = now - plotRangeLength(range);
    const auto clip = [&](EpochMs t) { return std::clamp(t, plot.from, plot.to); };

    const std::vector<BatterySpan> spans = usableSpans(records, now);
    PlotLine line;
    const BatterySpan* previous = nullptr;
    auto endLine = [&] {
        if (!line.empty())
            plot.lines.push_back(std::move(line));
        // A moved-from vector has no specified content, so it is cleared before line is used
        // again.
        line.clear();
    };
    for (const BatterySpan& s : spans) {
        const bool joined = previous && followsWithoutGap(*previous, s, records.events);
        if (s.charging) {
            endLine();
            // A charge that ended before the window is not drawn but still becomes previous, so
            // the next span is joined or split correctly.
            if (s.end >= plot.from) {
                const PlotInterval shaded{clip(s.start), clip(s.end)};
                // A charge seen in several spans (the link changed) is one shaded time.
                if (!plot.charging.empty() && joined && previous->charging)
                    plot.charging.back().to = shaded.to;
                else
                    plot.charging.push_back(shaded);
            }
            previous = &s;
            continue;
        }
        // A charge ends the line even when no gap lies between the spans.
        if (!joined || (previous && previous->charging))
            endLine();
        else if (!line.empty())
            line.back().to = clip(s.start); // held until the next reading
        if (s.end >= plot.from && s.start <= plot.to)
            line.push_back({clip(s.start), clip(s.end), *s.level});
        previous = &s;
    }
    endLine();

    for (const BatteryEvent& e : records.events)
        if (e.time >= plot.from && e.time <= plot.to)
            if (const auto kind = markOf(e.kind))
                plot.marks.push_back({e.time, *kind});

    // A tick's label is centred on it: ticks closer than half a step to either end would have
    // their labels cut by the plot's edges.
    const TickRule rule = tickRule(range);
    const EpochMs margin = rule.step / 2;
    // Rounds in local time and converts back, so ticks fall on local hours or midnights. For a day
    // starting at 10:00 local time the margin is 1:30, 11:30 rounds down to 9:00, and the first
    // tick is at 12:00.
    const EpochMs first = floorTo(plot.from + margin + utcOffset, rule.step) + rule.step - utcOffset;
    for (EpochMs t = first; t <= plot.to - margin; t += rule.step)
        plot.ticks.push_back({t, rule.midnight});
    return plot;
}

PlotReading plotReadingAt(const BatteryPlot& plot, EpochMs time)
{
    // Both ends of an interval count, so charging wins at a time it shares with a line; where two
    // steps meet, the earlier one answers.
    for (const PlotInterval& c : plot.charging)
        if (time >= c.from && time <= c.to)
            return {std::nullopt, true};
    for (const PlotLine& line : plot.lines)
        for (const PlotStep& step : line)
            if (time >= step.from && time <= step.to)
                return {step.level, false};
    return {};
}

} // namespace kestrova
