#pragma once
// A clock that never waits. sleepFor() records the pause, moves time on and runs the callbacks
// that fall due, in time order, so that a device model can answer "while" the caller pauses.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "common/clock.h"

namespace kestrova {

class VirtualClock final : public Clock {
public:
    using Callback = std::function<void()>;

    Milliseconds now() override;
    void sleepFor(Milliseconds duration) override;

    // Moves time on like sleepFor without recording a pause.
    void advance(Milliseconds duration);

    // Runs callback once time has reached `when` (at once on the next advance if it already has).
    void callAt(Milliseconds when, Callback callback);
    void callAfter(Milliseconds delay, Callback callback);

    // When the earliest callback that has not run yet falls due.
    std::optional<Milliseconds> nextDue() const;
    // Called after every callAt/callAfter, on the caller's thread and without the clock's lock,
    // so that something sleeping until the next due callback hears of an earlier one.
    void setScheduleListener(Callback listener);

    std::vector<Milliseconds> pauses() const;
    Milliseconds totalPaused() const;

private:
    void runUntil(Milliseconds target);

    mutable std::mutex mutex_;
    Milliseconds now_{0};
    std::vector<Milliseconds> pauses_;
    std::multimap<Milliseconds, Callback> due_;
    Callback scheduled_;
};

} // namespace kestrova
