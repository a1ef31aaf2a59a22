#include "macros/macro_editor_bindings.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(MacroEditorBindings, EachButtonOfTheSkinAsksForItsOwnEvent)
{
    using C = MacroEditorEvent;
    const struct {
        const char* control;
        std::optional<MacroEditorAction> event;
    } cases[] = {
        {"btn_exit", MacroEditorAction{C::Close}},
        {"ms_5_macro_add_btn", MacroEditorAction{C::AddMacro}},
        {"ms_5_macro_delete_btn", MacroEditorAction{C::DeleteMacro}},
        {"ms_5_macro_record_btn", MacroEditorAction{C::ToggleRecording}},
        {"ms_5_record_delay_btn", MacroEditorAction{C::RecordedDelays}},
        {"ms_5_default_delay_btn", MacroEditorAction{C::DefaultDelays}},
        {"ms_5_no_delay_btn", MacroEditorAction{C::NoDelays}},
        {"ms_5_macro_up_btn", MacroEditorAction{C::MoveActionUp}},
        {"ms_5_macro_down_btn", MacroEditorAction{C::MoveActionDown}},
        {"ms_5_macro_delete_action_btn", MacroEditorAction{C::DeleteAction}},
        {"ms_5_macro_clear_action_btn", MacroEditorAction{C::ClearActions}},
        {"ms_5_macro_move_btn", MacroEditorAction{C::InsertMovement}},
        {"ms_5_macro_save_btn", MacroEditorAction{C::SaveEdits}},
        {"ms_5_macro_cancel_btn", MacroEditorAction{C::CancelEdits}},
        {"ms_5_macro_import_btn", MacroEditorAction{C::ImportFile}},
        {"ms_5_macro_export_btn", MacroEditorAction{C::ExportFile}},
        {"ms_5_macro_key1_btn", MacroEditorAction{C::InsertClick, 1}},
        {"ms_5_macro_key5_btn", MacroEditorAction{C::InsertClick, 5}},
        {"ms_5_macro_key10_btn", std::nullopt},
        {"ms_5_macro_keyx_btn", std::nullopt},
        {"ms_5_macro_key1", std::nullopt},
        {"ms_5_macro_list", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macroEditorAction(ControlEvent::Click, c.control), c.event) << c.control;
}

// A control is bound by what it did: the record button's click records, the pointer over it
// shows the hint; an edit's leaving takes its value, its typing only filters.
TEST(MacroEditorBindings, AControlsEventsAreBoundByWhatItDid)
{
    using C = MacroEditorEvent;
    using E = ControlEvent;
    const struct {
        E on;
        const char* control;
        std::optional<MacroEditorAction> action;
    } cases[] = {
        {E::MouseEnter, "ms_5_macro_record_btn", MacroEditorAction{C::PointerOverRecordButton}},
        {E::MouseLeave, "ms_5_macro_record_btn", MacroEditorAction{C::PointerOffRecordButton}},
        {E::MouseEnter, "ms_5_macro_add_btn", std::nullopt},
        {E::ItemSelect, "ms_5_macro_list", MacroEditorAction{C::SelectMacroRow}},
        {E::SetFocus, "ms_5_macro_action_edit", MacroEditorAction{C::BeginKeyCapture}},
        {E::KillFocus, "ms_5_macro_action_edit", MacroEditorAction{C::EndKeyCapture}},
        {E::KillFocus, "mouse_move_edit_x_edit", MacroEditorAction{C::SetMovementX}},
        {E::TextChanged, "mouse_move_edit_x_edit", MacroEditorAction{C::FilterTyping}},
        {E::SetFocus, "mouse_move_edit_x_edit", std::nullopt},
        {E::Timer, "ms_5_macro_action_list", MacroEditorAction{C::ScrollTimer}},
        {E::ItemSelect, "ms_5_macro_key1_btn", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macroEditorAction(c.on, c.control), c.action) << c.control << ' ' << static_cast<int>(c.on);
}

} // namespace
} // namespace kestrova
