#pragma once
#include "support/file_size_limit.h"
// Helpers shared by the profile tests: a language with one text and a cap on file sizes that
// makes writes fail the way a full disk does.

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_lookup.h"
#include "profiles/profile_ranges.h"
#include "protocol/button_functions.h"
#include "protocol/profile_config.h"

namespace kestrova::test {

class ProfileTexts : public TextLookup {
public:
    std::u16string text(std::string_view key) override { return key == "add_profile_text" ? u"Profile " : u""; }
};


// A record image whose every byte, reserved ones and those after the name's terminator
// included, follows a pattern of its own; the name is written at the front, and the settings
// and button functions hold values of the page's ranges, so that the record is one the program
// keeps as it is.
inline std::vector<std::uint8_t> patternRecord(std::u16string_view name, unsigned seed)
{
    std::vector<std::uint8_t> image(101540);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 31 + seed * 7 + 1) % 251);
    const auto setInt = [&image](std::size_t at, int value) {
        for (std::size_t b = 0; b < 4; ++b)
            image[at + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b));
    };
    const auto inRange = [seed](SettingRange range, std::size_t salt) {
        return range.lowest + static_cast<int>((seed * 5 + salt) % static_cast<std::size_t>(range.highest - range.lowest + 1));
    };
    for (std::size_t i = 0; i < kStageCount; ++i) {
        setInt(offsetOf<&ProfileConfig::dpiValue> + 4 * i, inRange(kStageValueRange, 97 * i));
        setInt(offsetOf<&ProfileConfig::dpiValueCopy> + 4 * i, inRange(kStageValueRange, 89 * i));
        setInt(offsetOf<&ProfileConfig::stageEnabled> + 4 * i, inRange(kSwitchRange, i));
    }
    const std::pair<std::size_t, SettingRange> settings[] = {
        {offsetOf<&ProfileConfig::liftOffDistance>, kSwitchRange},     {offsetOf<&ProfileConfig::lightBrightness>, kBrightnessRange},
        {offsetOf<&ProfileConfig::breathSpeed>, kBreathSpeedRange},    {offsetOf<&ProfileConfig::sleepTimer>, kSleepTimerRange},
        {offsetOf<&ProfileConfig::lightOffTimer>, kLightOffTimerRange}, {offsetOf<&ProfileConfig::currentStage>, kCurrentStageRange},
        {offsetOf<&ProfileConfig::pollingRate>, kPollingRateRange},    {offsetOf<&ProfileConfig::highSpeedPollingRate>, kHighSpeedPollingRateRange},
        {offsetOf<&ProfileConfig::moveMode>, kSwitchRange},            {offsetOf<&ProfileConfig::rippleControl>, kSwitchRange},
        {offsetOf<&ProfileConfig::angleSnap>, kSwitchRange},           {offsetOf<&ProfileConfig::motionSync>, kSwitchRange},
        {offsetOf<&ProfileConfig::lightMode>, kLightModeRange},        {offsetOf<&ProfileConfig::debounceTime>, kDebounceRange},
    };
    for (std::size_t i = 0; i < std::size(settings); ++i)
        setInt(settings[i].first, inRange(settings[i].second, i));
    for (std::size_t slot = 1; slot <= kButtonCount; ++slot) {
        const std::size_t at = profile_layout::kButtons + (slot - 1) * binding_layout::kSize;
        image[at + binding_layout::kFunctionCode] = defaultFunctionCode(slot);
        image[at + binding_layout::kMacroActionCount] = static_cast<std::uint8_t>(seed + slot);
        image[at + binding_layout::kMacroActionCount + 1] = 0;
    }
    for (std::size_t i = 0; i <= name.size(); ++i) {
        const char16_t c = i < name.size() ? name[i] : u'\0';
        image[2 * i] = static_cast<std::uint8_t>(c & 0xFF);
        image[2 * i + 1] = static_cast<std::uint8_t>(c >> 8);
    }
    return image;
}

} // namespace kestrova::test
