#include "macros/macro_editor_bindings.h"

namespace kestrova {

namespace {

using E = ControlEvent;
using M = MacroEditorEvent;

constexpr ControlBinding<MacroEditorAction> kBindings[] = {
    {E::Click, "btn_exit", {M::Close}},
    {E::Click, "ms_5_macro_add_btn", {M::AddMacro}},
    {E::Click, "ms_5_macro_delete_btn", {M::DeleteMacro}},
    {E::Click, "ms_5_macro_record_btn", {M::ToggleRecording}},
    {E::Click, "ms_5_record_delay_btn", {M::RecordedDelays}},
    {E::Click, "ms_5_default_delay_btn", {M::DefaultDelays}},
    {E::Click, "ms_5_no_delay_btn", {M::NoDelays}},
    {E::Click, "ms_5_macro_up_btn", {M::MoveActionUp}},
    {E::Click, "ms_5_macro_down_btn", {M::MoveActionDown}},
    {E::Click, "ms_5_macro_delete_action_btn", {M::DeleteAction}},
    {E::Click, "ms_5_macro_clear_action_btn", {M::ClearActions}},
    {E::Click, "ms_5_macro_move_btn", {M::InsertMovement}},
    {E::Click, "ms_5_macro_save_btn", {M::SaveEdits}},
    {E::Click, "ms_5_macro_cancel_btn", {M::CancelEdits}},
    {E::Click, "ms_5_macro_import_btn", {M::ImportFile}},
    {E::Click, "ms_5_macro_export_btn", {M::ExportFile}},
    {E::ItemSelect, "ms_5_macro_list", {M::SelectMacroRow}},
    {E::ItemSelect, "ms_5_macro_action_list", {M::SelectActionRow}},
    {E::ItemSelect, "ms_5_macro_mouse_action_combo", {M::ChooseMouseButton}},
    {E::CheckClick, "ms_5_macro_insert_mouse_btn", {M::ShowMouseEvents}},
    {E::CheckClick, "ms_5_macro_action_edit_check", {M::OpenEditPanel}},
    {E::SetFocus, "ms_5_macro_action_edit", {M::BeginKeyCapture}},
    {E::KillFocus, "ms_5_macro_action_edit", {M::EndKeyCapture}},
    {E::KillFocus, "ms_5_macro_name_edit", {M::RenameMacro}},
    {E::KillFocus, "ms_5_default_delay_edit", {M::HoldDefaultDelay}},
    {E::KillFocus, "ms_5_macro_delay_edit", {M::SetKeyActionDelay}},
    {E::KillFocus, "ms_5_macro_mouseaction_delay_edit", {M::SetMouseActionDelay}},
    {E::KillFocus, "mouse_move_delay_edit", {M::SetMovementDelay}},
    {E::KillFocus, "mouse_move_edit_x_edit", {M::SetMovementX}},
    {E::KillFocus, "mouse_move_edit_y_edit", {M::SetMovementY}},
    {E::MouseEnter, "ms_5_macro_record_btn", {M::PointerOverRecordButton}},
    {E::MouseLeave, "ms_5_macro_record_btn", {M::PointerOffRecordButton}},
};

// "ms_5_macro_key3_btn": the click of mouse button 3.
constexpr std::string_view kClickPrefix = "ms_5_macro_key";
constexpr std::string_view kClickSuffix = "_btn";

std::optional<int> insertedButton(std::string_view control)
{
    if (control.size() == kClickPrefix.size() + 1 + kClickSuffix.size() && control.starts_with(kClickPrefix) &&
        control.ends_with(kClickSuffix)) {
        const char digit = control[kClickPrefix.size()];
        if (digit >= '0' && digit <= '9')
            return digit - '0';
    }
    return std::nullopt;
}

} // namespace

std::optional<MacroEditorAction> macroEditorAction(ControlEvent on, std::string_view control)
{
    if (const auto bound = boundEvent(kBindings, on, control))
        return bound;
    switch (on) {
    case E::Click:
        if (const std::optional<int> button = insertedButton(control))
            return MacroEditorAction{M::InsertClick, *button};
        break;
    case E::TextChanged: return MacroEditorAction{M::FilterTyping};
    case E::Timer: return MacroEditorAction{M::ScrollTimer};
    default: break;
    }
    return std::nullopt;
}

} // namespace kestrova
