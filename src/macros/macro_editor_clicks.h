#pragma once
// What a click on one of the macro editor's buttons asks for, by the control's name: the
// editor's window binds its buttons to these events through one table.

#include <optional>
#include <string_view>

namespace kestrova {

enum class MacroEditorClick {
    Close,
    AddMacro,
    DeleteMacro,
    ToggleRecording,
    RecordedDelays,
    DefaultDelays,
    NoDelays,
    MoveActionUp,
    MoveActionDown,
    DeleteAction,
    ClearActions,
    InsertMovement,
    SaveEdits,
    CancelEdits,
    ImportFile,
    ExportFile,
    InsertClick, // number: the mouse button, as the button's name gives it
};

struct MacroEditorClickEvent {
    MacroEditorClick click;
    int number = 0;

    friend bool operator==(const MacroEditorClickEvent&, const MacroEditorClickEvent&) = default;
};

// Nothing for a control whose click the editor does not take.
std::optional<MacroEditorClickEvent> macroEditorClick(std::string_view control);

} // namespace kestrova
