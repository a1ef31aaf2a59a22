#pragma once
// Turns what the page shows about the battery into the history: a span per run of equal
// statuses, and the events that explain the gaps. The program calls observe() after every
// change the page shows and every few minutes besides, so that a span reaches to the last time
// its status was seen.
//
// A suspend is found from the clocks: the time since boot runs on while the computer sleeps and
// the monotonic clock does not, so a sleep needs no sleep-events source. A wall clock that moves
// otherwise than the time since boot was set by someone.

#include <chrono>
#include <optional>

#include "battery/battery_history.h"
#include "battery/battery_runs.h"

namespace kestrova {

struct ClockReading {
    EpochMs wall = 0;
    std::chrono::milliseconds awake{0};     // monotonic: stops while the computer sleeps
    std::chrono::milliseconds sinceBoot{0}; // runs on while it sleeps
};

struct BatteryReading {
    // None: no connection to the mouse is up.
    std::optional<HistoryLink> link;
    // None while unknown or charging.
    std::optional<int> level;
    bool charging = false;
};

// How far the wall clock may drift from the time since boot before it counts as set.
inline constexpr std::chrono::milliseconds kClockJumpThreshold{60'000};
// Less sleep than this is not worth an event (the clocks' own jitter stays far below).
inline constexpr std::chrono::milliseconds kSleepThreshold{30'000};

// A span that only grows is written again once its end has moved this far (and when it closes),
// so a mouse that reports every few seconds costs the disk a write a minute.
inline constexpr EpochMs kSpanRewriteInterval = kMsPerMinute;

class BatteryRecorder {
public:
    explicit BatteryRecorder(BatteryHistory& history) : history_(history) {}

    void observe(const ClockReading& now, const BatteryReading& reading);
    // The program ends: the history hears no more, as when the mouse is disconnected.
    void stop(const ClockReading& now);

private:
    void put(EpochMs time, BatteryEventKind kind) { history_.putEvent({time, kind}); }
    // The open span ends; what it grew since its last write is written.
    void closeSpan();

    BatteryHistory& history_;
    std::optional<ClockReading> last_;
    std::optional<BatterySpan> open_;
    EpochMs openWrittenTo_ = 0;
    std::optional<HistoryLink> link_;
    bool charging_ = false;
    std::optional<int> lastLevel_;
};

} // namespace kestrova
