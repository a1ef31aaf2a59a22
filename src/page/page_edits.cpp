/*
 * Applies one user input to a profile record and answers with a PageEdit that tells the page what
 * to do next. The sender's name is matched against the control tables or a numbered prefix;
 * without a match the record stays untouched and handled stays false, so a caller can try one
 * function after another. On a match the record is written first, and the PageEdit carries the
 * value just stored. pageEditTexts can therefore build the label later without the record.
 */
#include "page/page_edits.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "page/control_number.h"
#include "page/page_control_table.h"
#include "page/page_values.h"
#include "profiles/profile_defaults.h"

namespace kestrova {

namespace {

using namespace page_table;

constexpr int kStages = static_cast<int>(kStageCount);

// stage counts from 1. apply is left at None, which is why DPI slider moves and typed values
// change the record without sending anything.
PageEdit stageEdit(int stage, int value)
{
    PageEdit edit;
    edit.handled = true;
    edit.label = PageLabel::DpiStage;
    edit.stage = stage;
    edit.value = value;
    return edit;
}

} // namespace

PageEdit applyOptionSelected(std::string_view sender, ProfileConfig& record)
{
    PageEdit edit;
    for (const OptionGroup& group : kOptionGroups) {
        if (const auto n = controlNumber(sender, group.prefix, group.count)) {
            // Options count from 1 and the record from 0: option 3 stores 2. pageRefresh adds the
            // 1 back, so the two must change together.
            record.*group.field = *n - 1;
            edit.handled = true;
            edit.apply = ApplyRequest::Now;
            break;
        }
    }
    return edit;
}

PageEdit applyItemSelected(std::string_view sender, int item, ProfileConfig& record)
{
    PageEdit edit;
    // A combo that loses its items reports no item; there is no mode to store then.
    if (sender != kLightCombo || item < 0)
        return edit;
    record.lightMode = item;
    edit.handled = true;
    // Another mode can need other lighting sub-sections. No label follows the mode, so label stays
    // None.
    edit.lightingSections = true;
    edit.apply = ApplyRequest::Deferred;
    edit.delayMs = kLightModeApplyDelayMs;
    return edit;
}

PageEdit applySliderValue(std::string_view sender, int value, ProfileConfig& record)
{
    // Sliders with a fixed name are matched exactly and return at once; what is left is tried as a
    // numbered DPI slider.
    for (const Slider& rule : kSliders) {
        if (sender != rule.name)
            continue;
        // Stored as received, with no range check, so the slider's own limits decide what reaches
        // the record.
        record.*rule.field = value;
        PageEdit edit;
        edit.handled = true;
        edit.label = rule.label;
        edit.value = value;
        edit.apply = ApplyRequest::Deferred;
        edit.delayMs = kSliderApplyDelayMs;
        return edit;
    }
    if (const auto stage = controlNumber(sender, kDpiSliderPrefix, kStages)) {
        record.dpiValue.at(static_cast<std::size_t>(*stage - 1)) = value;
        return stageEdit(*stage, value);
    }
    return {};
}

PageEdit applyStageCycleCheck(std::string_view sender, bool checked, ProfileConfig& record)
{
    PageEdit edit;
    const auto stage = controlNumber(sender, kDpiCycleCheckPrefix, kStages);
    if (!stage)
        return edit;
    const auto i = static_cast<std::size_t>(*stage - 1);
    edit.handled = true;
    edit.refreshView = true; // a refused change shows the box as it was
    const auto enabled = std::count(record.stageEnabled.begin(), record.stageEnabled.end(), 1);
    // With stages 2 and 5 in the cycle, clearing 5 finds a count of 2 and goes through. Clearing 2
    // then finds 1 and returns before the record changes, with apply still None.
    if (!checked && record.stageEnabled[i] == 1 && enabled == 1)
        return edit; // the DPI button needs one stage to cycle through
    record.stageEnabled[i] = checked ? 1 : 0;
    // The mouse takes no stage at 0 DPI into its cycle: it starts at the lowest value.
    if (checked && record.dpiValue[i] == 0)
        record.dpiValue[i] = 1;
    edit.apply = ApplyRequest::Now;
    return edit;
}

PageEdit applyMoveModeCheck(std::string_view sender, bool checked, ProfileConfig& record)
{
    PageEdit edit;
    if (sender != kMoveModeCheck)
        return edit;
    record.moveMode = checked ? 1 : 0;
    edit.handled = true;
    edit.apply = ApplyRequest::Now;
    return edit;
}

PageEdit applyDpiEdit(std::string_view sender, std::u16string_view text, ProfileConfig& record)
{
    const auto stage = controlNumber(sender, kDpiEditPrefix, kStages);
    if (!stage)
        return {};
    const DpiEntry entry = readDpiEdit(text);
    // The record, the edit and the slider all take entry.stageValue, not the typed text, so the
    // three agree even where reading the text adjusted it.
    record.dpiValue.at(static_cast<std::size_t>(*stage - 1)) = entry.stageValue;
    PageEdit edit = stageEdit(*stage, entry.stageValue);
    // pageEditTexts rewrites only the edit field, so the slider has to be named separately.
    edit.slider = ControlValue{numbered(kDpiSliderPrefix, *stage), entry.stageValue};
    return edit;
}

PageEdit applyDpiReset(ProfileConfig& record)
{
    resetDpiStagesToDefaults(record);
    PageEdit edit;
    edit.handled = true;
    // A reset can change all the stages, while a PageEdit can name just one, so the whole page is
    // refreshed instead.
    edit.refreshView = true;
    edit.apply = ApplyRequest::Now;
    return edit;
}

std::vector<ControlText> pageEditTexts(const PageEdit& edit, TextLookup& texts)
{
    switch (edit.label) {
    case PageLabel::None:
        return {};
    case PageLabel::Brightness:
        return {{std::string(kBrightnessLabel), brightnessLabel(edit.value, texts)}};
    case PageLabel::Speed:
        return {{std::string(kSpeedLabel), speedLabel(edit.value, texts)}};
    case PageLabel::Sleep:
        return {{std::string(kSleepLabel), sleepLabel(edit.value, texts)}};
    case PageLabel::LightOff:
        return {{std::string(kLightOffLabel), lightOffLabel(edit.value, texts)}};
    case PageLabel::Debounce:
        return {{std::string(kDebounceLabel), debounceLabel(edit.value)}};
    case PageLabel::DpiStage:
        // The stage's label beside its field is the unit; the field shows the value.
        return {{numbered(kDpiEditPrefix, edit.stage), dpiText(edit.value)}};
    }
    // Reached only for a value outside the enumerators; no text is rewritten then.
    return {};
}

} // namespace kestrova
