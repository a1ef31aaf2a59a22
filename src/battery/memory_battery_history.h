#pragma once
// The battery history in memory: the virtual adapter (tests, the simulated mouse) and the cache
// the SQLite adapter answers its reads from. Any thread may call; the lock is held only for
// copies. Header only, like the port it implements.

#include <algorithm>
#include <mutex>

#include "battery/battery_history.h"

namespace kestrova {

class MemoryBatteryHistory final : public BatteryHistory {
public:
    void putSpan(const BatterySpan& span) override
    {
        std::lock_guard lock(mutex_);
        auto& spans = records_.spans;
        auto at = std::lower_bound(spans.begin(), spans.end(), span.start,
                                   [](const BatterySpan& s, EpochMs start) { return s.start < start; });
        if (at != spans.end() && at->start == span.start)
            *at = span;
        else
            spans.insert(at, span);
    }

    void putEvent(const BatteryEvent& event) override
    {
        std::lock_guard lock(mutex_);
        auto& events = records_.events;
        auto at = std::upper_bound(events.begin(), events.end(), event.time,
                                   [](EpochMs time, const BatteryEvent& e) { return time < e.time; });
        events.insert(at, event);
    }

    BatteryRecords recordsSince(EpochMs since) override
    {
        std::lock_guard lock(mutex_);
        BatteryRecords out;
        std::copy_if(records_.spans.begin(), records_.spans.end(), std::back_inserter(out.spans),
                     [since](const BatterySpan& s) { return s.end >= since; });
        std::copy_if(records_.events.begin(), records_.events.end(), std::back_inserter(out.events),
                     [since](const BatteryEvent& e) { return e.time >= since; });
        return out;
    }

    // Drops what ended before `before` (the cache keeps the plot's longest range).
    void forgetBefore(EpochMs before)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(records_.spans, [before](const BatterySpan& s) { return s.end < before; });
        std::erase_if(records_.events, [before](const BatteryEvent& e) { return e.time < before; });
    }

private:
    std::mutex mutex_;
    BatteryRecords records_;
};

} // namespace kestrova
