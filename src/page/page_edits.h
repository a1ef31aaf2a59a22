#pragma once
// What the page's setting controls do to the current profile. Each function changes the record
// it is given (the page passes the selected record inside SharedProfiles::withLock) and answers
// what the page does next: which labels to rewrite, whether to run UpdateLightingSections, and
// how to ask for the apply (at once, deferred, or not at all).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_lookup.h"
#include "protocol/profile_config.h"

namespace kestrova {

// The deferred apply waits this long after a slider move, so that a drag gives one apply, and
// this long after a lighting-mode change.
inline constexpr unsigned kSliderApplyDelayMs = 500;
inline constexpr unsigned kLightModeApplyDelayMs = 200;

enum class ApplyRequest {
    None,     // nothing is sent (the DPI sliders and edits wait for an apply button)
    Now,      // post the apply request
    Deferred, // restart the deferred apply with delayMs
};

// A label (and for a DPI stage its edit too) whose text follows the record.
enum class PageLabel { None, Brightness, Speed, Sleep, LightOff, Debounce, DpiStage };

struct ControlValue {
    std::string name;
    int value = 0;

    friend bool operator==(const ControlValue&, const ControlValue&) = default;
};

struct PageEdit {
    bool handled = false; // the sender is a control of this kind; nothing else is set otherwise
    ApplyRequest apply = ApplyRequest::None;
    unsigned delayMs = 0;
    PageLabel label = PageLabel::None;
    int stage = 0; // 1 to 8 with DpiStage
    int value = 0; // the record's value the label shows
    bool lightingSections = false;
    bool refreshView = false;
    // A slider the page sets without a notification.
    std::optional<ControlValue> slider;
};

// SelectChanged of the stage, polling-rate and sensor options: the option's field = n - 1,
// applied at once.
PageEdit applyOptionSelected(std::string_view sender, ProfileConfig& record);

// ItemSelect of the lighting-mode combo: lightMode = item, deferred apply 200 ms. The profile
// list's selection is handled by ProfileListSelection.
PageEdit applyItemSelected(std::string_view sender, int item, ProfileConfig& record);

// ValueChanged of the sliders. DPI sliders change their stage but send nothing.
PageEdit applySliderValue(std::string_view sender, int value, ProfileConfig& record);

// CheckClick of the move-mode check box: moveMode = 1 or 0, applied at once. The section
// headers are handled by sectionToggle().
// A stage's "in the DPI cycle" box; the last stage in the cycle stays in it.
PageEdit applyStageCycleCheck(std::string_view sender, bool checked, ProfileConfig& record);
PageEdit applyMoveModeCheck(std::string_view sender, bool checked, ProfileConfig& record);

// KillFocus or Return of a DPI edit: the DPI typed, held in range, becomes the stage value;
// slider and edit follow. Nothing is sent.
PageEdit applyDpiEdit(std::string_view sender, std::u16string_view text, ProfileConfig& record);

// "ms_5_btn_reset_dpi": the DPI stages return to their defaults; refresh and apply at once
// (without fullApply).
PageEdit applyDpiReset(ProfileConfig& record);

struct ControlText {
    std::string name;
    std::u16string text;

    friend bool operator==(const ControlText&, const ControlText&) = default;
};

// The texts an edit's labels (and DPI edit) take, in the current language.
std::vector<ControlText> pageEditTexts(const PageEdit& edit, TextLookup& texts);

} // namespace kestrova
