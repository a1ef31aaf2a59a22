/*
 * Collects what a full page refresh shows for a record, as names and values, without touching a
 * control. It walks the same option and slider tables that the edit functions use, so a table
 * entry serves both reading and writing its field.
 */
#include "page/page_refresh.h"

#include "page/page_control_table.h"
#include "page/control_number.h"

namespace kestrova {

namespace {

using namespace page_table;

} // namespace

PageRefresh pageRefresh(const ProfileConfig& record, TextLookup& texts)
{
    PageRefresh view;
    for (const OptionGroup& group : kOptionGroups) {
        const std::int32_t value = record.*group.field;
        // In a group of 4, values 0 to 3 select options 1 to 4, while -1 or 4 adds no option.
        if (value >= 0 && value < group.count)
            view.options.push_back(numbered(group.prefix, static_cast<std::size_t>(value) + 1));
    }
    for (std::size_t i = 0; i < kStageCount; ++i) {
        const std::size_t stage = i + 1;
        const std::int32_t value = record.dpiValue[i];
        view.sliders.push_back({numbered(kDpiSliderPrefix, stage), value});
        view.texts.push_back({numbered(kDpiEditPrefix, stage), dpiText(value)});
        view.backgrounds.push_back({numbered(kDpiColourPrefix, stage), opaqueColour(record.dpiColour[i])});
        // Only exactly 1 counts as in the cycle, the same test applyStageCycleCheck uses to count
        // stages.
        view.checks.emplace_back(numbered(kDpiCycleCheckPrefix, stage), record.stageEnabled[i] == 1);
    }
    // The mode is passed on without a range check, unlike the option values above.
    view.combo = {std::string(kLightCombo), record.lightMode};
    view.backgrounds.push_back({std::string(kLightColourButton), opaqueColour(record.lightColour)});
    for (const Slider& slider : kSliders)
        view.sliders.push_back({std::string(slider.name), record.*slider.field});
    view.texts.push_back({std::string(kBrightnessLabel), brightnessLabel(record.lightBrightness, texts)});
    view.texts.push_back({std::string(kSpeedLabel), speedLabel(record.breathSpeed, texts)});
    view.texts.push_back({std::string(kLightOffLabel), lightOffLabel(record.lightOffTimer, texts)});
    view.texts.push_back({std::string(kSleepLabel), sleepLabel(record.sleepTimer, texts)});
    view.texts.push_back({std::string(kDebounceLabel), debounceLabel(record.debounceTime)});
    return view;
}

} // namespace kestrova
