#pragma once
// When the desktop is told about the mouse: the battery falling to 15 % and to 5 % (once per
// fall; a level must climb clear of the mark again before the next fall counts, so a level that
// wavers around it does not repeat the alert), charging finished, and the mouse coming up on a
// connection it was not on. The window feeds it what the page shows after every change.
// "Fully charged" needs a charge that began below full; while the program starts, what it finds
// (the connections coming up one by one, a charge already done) is taken in without alerts.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/link.h"
#include "page/battery_marks.h"

namespace kestrova {

struct DesktopMouseStatus {
    // Bit n: Link n is up.
    std::uint8_t connections = 0;
    // The level the battery shows; nothing while it is unknown or charging.
    std::optional<int> level;
    bool charging = false;
    bool operator==(const DesktopMouseStatus&) const = default;
};

std::uint8_t connectionBit(Link c);

enum class AlertKind { BatteryLow, BatteryCritical, ChargingFinished, Connected };

struct Alert {
    AlertKind kind;
    int level = 0;                                      // battery alerts
    Link connection = Link::Cable;                      // Connected
    bool operator==(const Alert&) const = default;
};

// How far above a mark the level must climb before a new fall to it counts.
inline constexpr int kBatteryRearmMargin = 5;

class DesktopAlerts {
public:
    // The alerts this change of status brings, most urgent first; none when nothing changed.
    std::vector<Alert> observe(const DesktopMouseStatus& status);
    // While starting, only the battery warnings come.
    void setStarting(bool starting) { starting_ = starting; }

private:
    DesktopMouseStatus last_;
    bool starting_ = false;
    bool belowFull_ = false; // a level under 100 was seen since the battery was last full
    bool lowArmed_ = true;
    bool criticalArmed_ = true;
};

} // namespace kestrova
