/*
 * Turns a BatteryEstimate into sentences for the user. The state of the estimate picks a text key,
 * TextLookup supplies the wording, and fill puts the numbers in place of its %1 and %2 marks.
 * roundedTimeLeft stands apart so that a caller with its own wording gets the same range.
 */
#include "battery/battery_texts.h"

#include <algorithm>

namespace kestrova {

namespace {

std::u16string number(long long value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Only the first %1 and the first %2 are replaced, and a mark the text lacks is skipped.
std::u16string fill(std::u16string text, long long first, long long second)
{
    for (const auto& [mark, value] : {std::pair{u"%1", first}, std::pair{u"%2", second}})
        if (const auto at = text.find(mark); at != std::u16string::npos)
            text.replace(at, 2, number(value));
    return text;
}

} // namespace

RoundedRange roundedTimeLeft(const TimeLeft& left)
{
    constexpr EpochMs tenMinutes = 10 * kMsPerMinute;
    if (left.longest < 2 * kMsPerHour) {
        const int low = static_cast<int>(left.shortest / tenMinutes) * 10;
        // 47 to 83 minutes becomes 40 to 90. Equal ends at 60 minutes become 60 to 70, so the
        // range never collapses to one number.
        const int high = static_cast<int>((left.longest + tenMinutes - 1) / tenMinutes) * 10;
        return {low, std::max(high, low + 10), true};
    }
    // A longest time of exactly two hours already counts in hours; 9 h 20 min to 11 h 5 min gives
    // 9 to 12.
    const int low = static_cast<int>(left.shortest / kMsPerHour);
    const int high = static_cast<int>((left.longest + kMsPerHour - 1) / kMsPerHour);
    return {low, std::max(high, low + 1), false};
}

std::u16string timeLeftText(const BatteryEstimate& estimate, TextLookup& texts)
{
    if (estimate.charging)
        return texts.text("charging_text");
    if (!estimate.timeLeft)
        return texts.text("battery_no_estimate_text");
    const RoundedRange range = roundedTimeLeft(*estimate.timeLeft);
    return fill(texts.text(range.minutes ? "battery_minutes_left_text" : "battery_hours_left_text"), range.low,
                range.high);
}

std::u16string wearText(const BatteryEstimate& estimate, TextLookup& texts)
{
    if (!estimate.wear)
        return texts.text("battery_no_wear_text");
    return fill(texts.text("battery_wear_text"), estimate.wear->percentShorter, 0);
}

} // namespace kestrova
