#pragma once
// The estimate in the user's words: the time left as a range, or why there is none, and the
// wear. Shared by the Battery view, the tray tooltip and kestrova-ctl.

#include <string>

#include "battery/battery_estimate.h"
#include "common/text_lookup.h"

namespace kestrova {

// "About 9 to 12 hours left", "Charging", "Time left: not enough data yet".
std::u16string timeLeftText(const BatteryEstimate& estimate, TextLookup& texts);
// "Lasts 8 % less than in its first recorded cycle" or, before two full cycles, when it will be shown.
std::u16string wearText(const BatteryEstimate& estimate, TextLookup& texts);

// The range in whole hours (shortest rounded down, longest up, at least an hour apart), or in
// tens of minutes when even the longest is under two hours.
struct RoundedRange {
    int low = 0;
    int high = 0;
    bool minutes = false;
    friend bool operator==(const RoundedRange&, const RoundedRange&) = default;
};
RoundedRange roundedTimeLeft(const TimeLeft& left);

} // namespace kestrova
