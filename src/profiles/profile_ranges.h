#pragma once
// The values the page offers for every setting of a profile, and a record brought into them. A
// .pro file or a store from elsewhere may hold anything; what the page cannot show and the mouse
// would refuse is corrected on import and on load, so that it never reaches the mouse.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Buttons 1 to 16 count for the one-left-click rule: one of them always stays a left click.
inline constexpr std::size_t kLeftClickRuleButtons = 16;

// True when, with button (0-based) given newCode, at least one of buttons 1 to 16 is a left click.
bool keepsOneLeftClick(const ProfileConfig& record, std::size_t button, std::uint8_t newCode);

// One value a record held that the page and the mouse do not take.
struct ProfileCorrection {
    std::string field; // "lightMode", "dpiValue[3]", "profileName", "button 1", ...
    std::string held;  // what the record held
    std::string rule;  // what it must be
    friend bool operator==(const ProfileCorrection&, const ProfileCorrection&) = default;
};

// The rules every profile keeps, the same as the page's own edits: every setting in its range (a
// value outside goes to the nearer end); a DPI stage that is enabled has a value (one at 0 is
// disabled) and at least one stage is enabled (else the stages become the defaults); a button of an unknown function goes back to its default, and when none of
// buttons 1 to 16 is a left click, button 1 becomes one again; a macro copy holds at most 190
// actions; the name is cut at its first character that is not text (a control character, a lone
// surrogate, a non-character), and an empty name becomes kCorrectedProfileName. Returns what was
// corrected, in that order; a record that keeps the rules keeps every byte.
std::vector<ProfileCorrection> correctProfile(ProfileConfig& record);

// correctProfile, answering whether anything changed.
bool bringProfileIntoRange(ProfileConfig& record);

// The same rules for the settings and stages a read-back carries, and no others: a pending edit
// of a button or of the name is left as the user made it.
bool bringReadBackIntoRange(ProfileConfig& record);

} // namespace kestrova
