#pragma once
// What the history says about the battery: how fast it drains while the mouse is in use, how
// long it may last from here, and how it has aged. Only time in use counts (connected, awake,
// seen by the program), and a time left is given only once the drain has been measured over at
// least a 10-point drop in at least two hours of use: anything less gives no honest range.

#include <optional>

#include "battery/battery_history.h"

namespace kestrova {

inline constexpr int kMinimumDrop = 10;
inline constexpr EpochMs kMinimumUse = 2 * kMsPerHour;
// The full cycles whose drain widens the range besides the current one.
inline constexpr int kCyclesInRange = 3;

struct TimeLeft {
    EpochMs shortest = 0;
    EpochMs longest = 0;
    friend bool operator==(const TimeLeft&, const TimeLeft&) = default;
};

// The drain of the first full cycle beside that of the last (points per hour of use), and how
// much sooner the battery now runs out than it did then.
struct BatteryWear {
    double firstRate = 0;
    double lastRate = 0;
    int percentShorter = 0;
};

struct BatteryEstimate {
    std::optional<int> level; // the last level seen; none while charging or unknown
    bool charging = false;
    // The drain now (points per hour of use) and the measure it rests on.
    std::optional<double> rate;
    EpochMs useSinceCharge = 0;
    int dropSinceCharge = 0;
    // None: not enough data yet (or charging, or no level).
    std::optional<TimeLeft> timeLeft;
    int fullCycles = 0;
    // Once there are two full cycles.
    std::optional<BatteryWear> wear;
};

BatteryEstimate estimateBattery(const BatteryRecords& records, EpochMs now);

} // namespace kestrova
