/*
 * Compares each reading with the state kept from the one before and writes the differences to the
 * history as events and spans. The clocks are checked first, then link, charging and level, since
 * a change may have to close the open span before the new status is recorded.
 */
#include "battery/battery_recorder.h"

#include <algorithm>
#include <cstdlib>

namespace kestrova {

void BatteryRecorder::observe(const ClockReading& now, const BatteryReading& reading)
{
    if (last_) {
        const auto awake = now.awake - last_->awake;
        const auto real = now.sinceBoot - last_->sinceBoot;
        // With the last reading at 10:00 and 5 of 65 minutes awake, Suspended is put at 10:05 and
        // Resumed at 11:05.
        if (real - awake > kSleepThreshold) {
            // The sleep began after the awake time that followed the last reading.
            put(std::clamp(last_->wall + awake.count(), last_->wall, now.wall), BatteryEventKind::Suspended);
            put(now.wall, BatteryEventKind::Resumed);
            closeSpan();
        }
        const EpochMs drift = (now.wall - last_->wall) - real.count();
        if (std::llabs(drift) > kClockJumpThreshold.count()) {
            put(now.wall, BatteryEventKind::ClockChanged);
            closeSpan();
        }
    }
    last_ = now;

    if (reading.link != link_) {
        if (link_ && !reading.link)
            put(now.wall, BatteryEventKind::Disconnected);
        else if (!link_ && reading.link)
            put(now.wall, BatteryEventKind::Connected);
        link_ = reading.link;
        closeSpan();
    }
    // charging_ and lastLevel_ are kept while disconnected, so a level that rose meanwhile is
    // still noticed.
    if (!reading.link)
        return;

    if (reading.charging != charging_) {
        put(now.wall, reading.charging ? BatteryEventKind::ChargingStarted : BatteryEventKind::ChargingEnded);
        charging_ = reading.charging;
        // Forgotten so that the higher level after a charge is not marked as a rise.
        lastLevel_.reset();
    }
    if (!reading.charging && reading.level) {
        // A rise from 0 is the gauge waking up, which the analysis drops; any other rise is marked.
        if (lastLevel_ && *lastLevel_ > 0 && *reading.level > *lastLevel_ + kLevelNoise)
            put(now.wall, BatteryEventKind::LevelRose);
        lastLevel_ = reading.level;
    }
    if (!reading.charging && !reading.level) {
        closeSpan();
        return;
    }

    const std::optional<int> level = reading.charging ? std::nullopt : reading.level;
    // A wall clock set back slightly, below the jump threshold, starts a new span instead of
    // moving the end backwards.
    if (open_ && open_->level == level && open_->charging == reading.charging && open_->link == *reading.link
        && now.wall >= open_->end) {
        open_->end = now.wall;
        // The growth stays in open_ until a later reading or closeSpan() writes it.
        if (open_->end - openWrittenTo_ < kSpanRewriteInterval)
            return;
    } else {
        closeSpan();
        open_ = BatterySpan{now.wall, now.wall, level, reading.charging, *reading.link};
    }
    history_.putSpan(*open_);
    openWrittenTo_ = open_->end;
}

void BatteryRecorder::closeSpan()
{
    if (open_ && open_->end != openWrittenTo_)
        history_.putSpan(*open_);
    open_.reset();
}

void BatteryRecorder::stop(const ClockReading& now)
{
    if (link_)
        put(now.wall, BatteryEventKind::Disconnected);
    link_.reset();
    closeSpan();
    last_.reset();
}

} // namespace kestrova
