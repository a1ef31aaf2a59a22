#include "battery/battery_runs.h"

#include <algorithm>

namespace kestrova {

namespace {

// Whether an event at `time` lies in the gap between a and b. An event that ends the data (a
// disconnection, a sleep) may share its time with the last reading before it; one that begins
// the data again, with the first reading after it.
bool breaksUse(const BatteryEvent& e, const BatterySpan& a, const BatterySpan& b)
{
    switch (e.kind) {
    case BatteryEventKind::Disconnected:
    case BatteryEventKind::Suspended:
        return e.time >= a.end && e.time < b.start;
    case BatteryEventKind::Connected:
    case BatteryEventKind::Resumed:
    case BatteryEventKind::ClockChanged:
        return e.time > a.end && e.time <= b.start;
    case BatteryEventKind::ChargingStarted:
    case BatteryEventKind::ChargingEnded:
    case BatteryEventKind::LevelRose:
        return false;
    }
    return true;
}

} // namespace

bool followsWithoutGap(const BatterySpan& a, const BatterySpan& b, std::span<const BatteryEvent> events)
{
    if (b.start < a.end || b.start - a.end > kMaxSampleGap)
        return false;
    auto it = std::lower_bound(events.begin(), events.end(), a.end,
                               [](const BatteryEvent& e, EpochMs time) { return e.time < time; });
    for (; it != events.end() && it->time <= b.start; ++it)
        if (breaksUse(*it, a, b))
            return false;
    return true;
}

std::vector<BatterySpan> usableSpans(const BatteryRecords& records, EpochMs now)
{
    std::vector<BatterySpan> spans;
    spans.reserve(records.spans.size());
    for (const BatterySpan& s : records.spans)
        if (s.start <= now)
            spans.push_back(s);
    // A 0 % span whose next reading (before any charging) is higher was the mouse asleep.
    std::vector<BatterySpan> kept;
    kept.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const BatterySpan& s = spans[i];
        if (!s.charging && s.level == 0) {
            auto next = std::find_if(spans.begin() + static_cast<std::ptrdiff_t>(i) + 1, spans.end(),
                                     [](const BatterySpan& n) { return n.charging || n.level != 0; });
            if (next != spans.end() && !next->charging && next->level > 0)
                continue;
        }
        kept.push_back(s);
    }
    return kept;
}

} // namespace kestrova
