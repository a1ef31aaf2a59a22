#pragma once
// What the select-macro dialog's controls ask for: the window binds them to these events through
// one table.

#include <optional>
#include <string_view>

#include "common/control_events.h"

namespace kestrova {

enum class SelectMacroEvent {
    Confirm,
    Cancel,
    ChoosePlayMode,    // number: the play mode, 0 to kLastPlayMode; only when the option is selected
    ChooseMacro,       // the list's new row
    FilterRepeatCount, // the count was typed into: digits only
    ReadRepeatCount,   // the count edit was left or confirmed
};

struct SelectMacroAction {
    SelectMacroEvent event;
    int number = 0;

    friend bool operator==(const SelectMacroAction&, const SelectMacroAction&) = default;
};

// The option of a play mode (0 to kLastPlayMode).
std::string_view playModeOption(int playMode);

// Nothing for what the dialog does not take.
std::optional<SelectMacroAction> selectMacroAction(ControlEvent on, std::string_view control);

} // namespace kestrova
