#include "macros/macro_editor_clicks.h"

#include <utility>

namespace kestrova {

namespace {

constexpr std::pair<std::string_view, MacroEditorClick> kButtons[] = {
    {"btn_exit", MacroEditorClick::Close},
    {"ms_5_macro_add_btn", MacroEditorClick::AddMacro},
    {"ms_5_macro_delete_btn", MacroEditorClick::DeleteMacro},
    {"ms_5_macro_record_btn", MacroEditorClick::ToggleRecording},
    {"ms_5_record_delay_btn", MacroEditorClick::RecordedDelays},
    {"ms_5_default_delay_btn", MacroEditorClick::DefaultDelays},
    {"ms_5_no_delay_btn", MacroEditorClick::NoDelays},
    {"ms_5_macro_up_btn", MacroEditorClick::MoveActionUp},
    {"ms_5_macro_down_btn", MacroEditorClick::MoveActionDown},
    {"ms_5_macro_delete_action_btn", MacroEditorClick::DeleteAction},
    {"ms_5_macro_clear_action_btn", MacroEditorClick::ClearActions},
    {"ms_5_macro_move_btn", MacroEditorClick::InsertMovement},
    {"ms_5_macro_save_btn", MacroEditorClick::SaveEdits},
    {"ms_5_macro_cancel_btn", MacroEditorClick::CancelEdits},
    {"ms_5_macro_import_btn", MacroEditorClick::ImportFile},
    {"ms_5_macro_export_btn", MacroEditorClick::ExportFile},
};

// "ms_5_macro_key3_btn": the click of mouse button 3.
constexpr std::string_view kClickPrefix = "ms_5_macro_key";
constexpr std::string_view kClickSuffix = "_btn";

} // namespace

std::optional<MacroEditorClickEvent> macroEditorClick(std::string_view control)
{
    for (const auto& [name, click] : kButtons)
        if (control == name)
            return MacroEditorClickEvent{click};
    if (control.size() == kClickPrefix.size() + 1 + kClickSuffix.size() && control.starts_with(kClickPrefix) &&
        control.ends_with(kClickSuffix)) {
        const char digit = control[kClickPrefix.size()];
        if (digit >= '0' && digit <= '9')
            return MacroEditorClickEvent{MacroEditorClick::InsertClick, digit - '0'};
    }
    return std::nullopt;
}

} // namespace kestrova
