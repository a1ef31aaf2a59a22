#pragma once
// A mouse's battery as the program sees it, minute by minute on a virtual clock, recorded into
// an in-memory history: synthetic histories for the estimate and the plot.

#include <chrono>
#include <cmath>

#include "battery/battery_recorder.h"
#include "battery/memory_battery_history.h"

namespace kestrova::test {

// 2027-01-04 00:00 UTC, a Monday.
inline constexpr EpochMs kMonday = 1'799'020'800'000;

struct BatteryRig {
    MemoryBatteryHistory history;
    BatteryRecorder recorder{history};
    ClockReading clock{kMonday, std::chrono::hours(1), std::chrono::hours(1)};
    BatteryReading reading{HistoryLink::Receiver24, 100, false};
    double charge = 100; // the battery's real charge, which the level follows in whole points

    void see() { recorder.observe(clock, reading); }
    void advance(EpochMs ms)
    {
        clock.wall += ms;
        clock.awake += std::chrono::milliseconds(ms);
        clock.sinceBoot += std::chrono::milliseconds(ms);
    }
    // In use for `minutes`, draining pointsPerHour; the program looks every 5 minutes and at
    // every change of level.
    void use(int minutes, double pointsPerHour)
    {
        for (int m = 1; m <= minutes; ++m) {
            advance(kMsPerMinute);
            charge = std::max(0.0, charge - pointsPerHour / 60);
            const int level = static_cast<int>(std::ceil(charge - 1e-9));
            if (level != reading.level || m % 5 == 0) {
                reading.level = level;
                see();
            }
        }
    }
    // The computer sleeps: the wall clock and the time since boot run on, the monotonic one not.
    void sleep(int minutes)
    {
        clock.wall += minutes * kMsPerMinute;
        clock.sinceBoot += std::chrono::minutes(minutes);
        see();
    }
    void disconnect(int minutes)
    {
        const auto link = reading.link;
        reading.link.reset();
        see();
        advance(minutes * kMsPerMinute);
        reading.link = link;
        see();
    }
    void chargeFully(int minutes)
    {
        reading.charging = true;
        reading.level.reset();
        for (int m = 0; m < minutes; m += 5) {
            see();
            advance(5 * kMsPerMinute);
        }
        charge = 100;
        reading.charging = false;
        reading.level = 100;
        see();
    }
    // Someone sets the wall clock.
    void setClock(EpochMs by) { clock.wall += by; }

    BatteryRecords records() { return history.recordsSince(0); }
};

} // namespace kestrova::test
