#include "macros/macro_editor_clicks.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(MacroEditorClicks, EachButtonOfTheSkinAsksForItsOwnEvent)
{
    using C = MacroEditorClick;
    const struct {
        const char* control;
        std::optional<MacroEditorClickEvent> event;
    } cases[] = {
        {"btn_exit", MacroEditorClickEvent{C::Close}},
        {"ms_5_macro_add_btn", MacroEditorClickEvent{C::AddMacro}},
        {"ms_5_macro_delete_btn", MacroEditorClickEvent{C::DeleteMacro}},
        {"ms_5_macro_record_btn", MacroEditorClickEvent{C::ToggleRecording}},
        {"ms_5_record_delay_btn", MacroEditorClickEvent{C::RecordedDelays}},
        {"ms_5_default_delay_btn", MacroEditorClickEvent{C::DefaultDelays}},
        {"ms_5_no_delay_btn", MacroEditorClickEvent{C::NoDelays}},
        {"ms_5_macro_up_btn", MacroEditorClickEvent{C::MoveActionUp}},
        {"ms_5_macro_down_btn", MacroEditorClickEvent{C::MoveActionDown}},
        {"ms_5_macro_delete_action_btn", MacroEditorClickEvent{C::DeleteAction}},
        {"ms_5_macro_clear_action_btn", MacroEditorClickEvent{C::ClearActions}},
        {"ms_5_macro_move_btn", MacroEditorClickEvent{C::InsertMovement}},
        {"ms_5_macro_save_btn", MacroEditorClickEvent{C::SaveEdits}},
        {"ms_5_macro_cancel_btn", MacroEditorClickEvent{C::CancelEdits}},
        {"ms_5_macro_import_btn", MacroEditorClickEvent{C::ImportFile}},
        {"ms_5_macro_export_btn", MacroEditorClickEvent{C::ExportFile}},
        {"ms_5_macro_key1_btn", MacroEditorClickEvent{C::InsertClick, 1}},
        {"ms_5_macro_key5_btn", MacroEditorClickEvent{C::InsertClick, 5}},
        {"ms_5_macro_key10_btn", std::nullopt},
        {"ms_5_macro_keyx_btn", std::nullopt},
        {"ms_5_macro_key1", std::nullopt},
        {"ms_5_macro_list", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(macroEditorClick(c.control), c.event) << c.control;
}

} // namespace
} // namespace kestrova
