#pragma once
// What the macro editor's controls ask for, by what the control did and its name: the editor's
// window binds them to these events through one table.

#include <optional>
#include <string_view>

#include "common/control_events.h"

namespace kestrova {

enum class MacroEditorEvent {
    // Button clicks.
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
    // The lists' and the combo's new item.
    SelectMacroRow,
    SelectActionRow,
    ChooseMouseButton,
    // The check boxes' new state.
    ShowMouseEvents,
    OpenEditPanel,
    // The action's key field taking and losing the focus.
    BeginKeyCapture,
    EndKeyCapture,
    // An edit left: what it holds is taken.
    RenameMacro,
    HoldDefaultDelay,
    SetKeyActionDelay,
    SetMouseActionDelay,
    SetMovementDelay,
    SetMovementX,
    SetMovementY,
    // Any edit typed into, by its own filter.
    FilterTyping,
    PointerOverRecordButton,
    PointerOffRecordButton,
    // Any control's timer.
    ScrollTimer,
};

struct MacroEditorAction {
    MacroEditorEvent event;
    int number = 0;

    friend bool operator==(const MacroEditorAction&, const MacroEditorAction&) = default;
};

// Nothing for what the editor does not take.
std::optional<MacroEditorAction> macroEditorAction(ControlEvent on, std::string_view control);

} // namespace kestrova
