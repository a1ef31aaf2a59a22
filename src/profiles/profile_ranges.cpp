#include "profiles/profile_ranges.h"

#include <algorithm>

#include "common/unicode_text.h"
#include "protocol/button_functions.h"

namespace kestrova {

namespace {

bool clampInto(std::int32_t& value, SettingRange range)
{
    const std::int32_t kept = std::clamp(value, range.lowest, range.highest);
    const bool changed = kept != value;
    value = kept;
    return changed;
}

// The length of the name up to its first unit that is not text, or to its end.
std::size_t textLength(const WideField<100>& name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c == 0)
            return i;
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool nonCharacter = c == 0xFFFE || c == 0xFFFF || (c >= 0xFDD0 && c <= 0xFDEF);
        const bool pairStart = isHighSurrogate(c) && i + 1 < name.size() && isLowSurrogate(name[i + 1]);
        if (control || nonCharacter || isLowSurrogate(c) || (isHighSurrogate(c) && !pairStart))
            return i;
        if (pairStart)
            ++i;
    }
    return name.size();
}

bool correctName(WideField<100>& name)
{
    const auto zero = std::find(name.begin(), name.end(), u'\0');
    const auto end = static_cast<std::size_t>(zero - name.begin());
    const std::size_t length = textLength(name);
    // What follows the terminating zero is left as the file has it.
    if (length == end && end < name.size())
        return false;
    // A name fills at most 99 units and ends with a zero.
    const std::size_t kept = std::min(length, name.size() - 1);
    std::fill(name.begin() + static_cast<std::ptrdiff_t>(kept), zero, u'\0');
    if (kept == 0)
        setWideText(name, kCorrectedProfileName);
    return true;
}

} // namespace

bool bringProfileIntoRange(ProfileConfig& r)
{
    bool changed = correctName(r.profileName);
    for (std::size_t i = 0; i < kStageCount; ++i) {
        changed = clampInto(r.dpiValue[i], kStageValueRange) || changed;
        changed = clampInto(r.dpiValueCopy[i], kStageValueRange) || changed;
        changed = clampInto(r.stageEnabled[i], kSwitchRange) || changed;
    }
    const std::pair<std::int32_t ProfileConfig::*, SettingRange> settings[] = {
        {&ProfileConfig::currentStage, kCurrentStageRange},
        {&ProfileConfig::lightBrightness, kBrightnessRange},
        {&ProfileConfig::breathSpeed, kBreathSpeedRange},
        {&ProfileConfig::sleepTimer, kSleepTimerRange},
        {&ProfileConfig::lightOffTimer, kLightOffTimerRange},
        {&ProfileConfig::debounceTime, kDebounceRange},
        {&ProfileConfig::pollingRate, kPollingRateRange},
        {&ProfileConfig::highSpeedPollingRate, kHighSpeedPollingRateRange},
        {&ProfileConfig::lightMode, kLightModeRange},
        {&ProfileConfig::moveMode, kSwitchRange},
        {&ProfileConfig::liftOffDistance, kSwitchRange},
        {&ProfileConfig::rippleControl, kSwitchRange},
        {&ProfileConfig::angleSnap, kSwitchRange},
        {&ProfileConfig::motionSync, kSwitchRange},
    };
    for (const auto& [field, range] : settings)
        changed = clampInto(r.*field, range) || changed;
    for (std::size_t slot = 1; slot <= kButtonCount; ++slot) {
        ButtonBinding& binding = buttonSlot(r, slot);
        if (!findButtonFunction(binding.functionCode)) {
            binding = defaultButtonBinding(slot);
            changed = true;
        } else if (binding.macroActionCount > kMaxMacroActions) {
            binding.macroActionCount = static_cast<std::uint16_t>(kMaxMacroActions);
            changed = true;
        }
    }
    return changed;
}

} // namespace kestrova
