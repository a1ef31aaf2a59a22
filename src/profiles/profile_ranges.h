#pragma once
// The values the page offers for every setting of a profile, and a record brought into them. A
// .pro file or a store from elsewhere may hold anything; what the page cannot show and the mouse
// would refuse is corrected on import and on load, so that it never reaches the mouse.

#include <string_view>

#include "protocol/profile_config.h"

namespace kestrova {

struct SettingRange {
    int lowest;
    int highest;
};

// The stage values (units of 50 DPI; 0 in a stage that the defaults leave unused).
inline constexpr SettingRange kStageValueRange{0, 520};
inline constexpr SettingRange kCurrentStageRange{0, static_cast<int>(kStageCount) - 1};
inline constexpr SettingRange kSwitchRange{0, 1};
inline constexpr SettingRange kBrightnessRange{0, 15};
inline constexpr SettingRange kBreathSpeedRange{0, 9};
inline constexpr SettingRange kSleepTimerRange{1, 60};
inline constexpr SettingRange kLightOffTimerRange{1, 20};
inline constexpr SettingRange kDebounceRange{0, 15};
inline constexpr SettingRange kPollingRateRange{0, 3};
inline constexpr SettingRange kHighSpeedPollingRateRange{0, 6};
inline constexpr SettingRange kLightModeRange{0, 11};

// What an imported name is when nothing of it is left.
inline constexpr std::u16string_view kCorrectedProfileName = u"Profile";

// Brings every setting into its range (a value outside goes to the nearer end), a button of an
// unknown function back to its default, a macro copy to at most 190 actions, and cuts the name
// at its first character that is not text (a control character, a lone surrogate, a
// non-character). Returns whether anything changed; a record in range keeps every byte.
bool bringProfileIntoRange(ProfileConfig& record);

} // namespace kestrova
