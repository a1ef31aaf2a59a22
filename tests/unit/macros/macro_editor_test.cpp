#include <gtest/gtest.h>

#include "macro_editor_rig.h"
#include "macros/key_code_table.h"
#include "macros/macro_edit_filters.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

using namespace test;
using Rig = MacroEditorRig;

// --- Macro list ---

TEST_F(Rig, StartsWithEveryMacroListedAndNoneCurrent)
{
    open({macroNamed(u"Jump", clicks(2)), macroNamed(u"Reload")});
    EXPECT_EQ(view.macroRows, (std::vector<std::u16string>{u"Jump", u"Reload"}));
    EXPECT_EQ(view.macroSelection, -1);
    EXPECT_EQ(editor->currentMacro(), nullptr);
    EXPECT_TRUE(view.actionRows.empty());
}

TEST_F(Rig, SelectingAMacroShowsItsActionsWithTheLastSelected)
{
    open({macroNamed(u"Jump", {press(0x2C, 20), release(0x2C, 300), move(-5, 7, 200)})});
    editor->onMacroRowSelected(0);
    EXPECT_EQ(view.nameEdit, u"Jump");
    ASSERT_EQ(view.actionRows.size(), 3u);
    EXPECT_EQ(view.actionRows[0], (ActionRow{true, u"key_Space", RowIcon::Keyboard, "key_down_action", u"",
                                             RowIcon::Press, u"20"}));
    EXPECT_EQ(view.actionRows[1].actionTextKey, "key_up_action");
    EXPECT_EQ(view.actionRows[1].actionIcon, RowIcon::Release);
    EXPECT_EQ(view.actionRows[2], (ActionRow{true, u"Move", RowIcon::Movement, "", u"X: -5 Y: 7", RowIcon::None, u"200"}));
    EXPECT_EQ(view.actionSelection, 2);
    EXPECT_EQ(editor->selectedAction(), 2);
}

TEST_F(Rig, AddingMacrosNamesThemByNumberAndMakesTheNewOneCurrent)
{
    open({macroNamed(u"A"), macroNamed(u"Macro3")});
    editor->addMacro();
    EXPECT_EQ(view.macroRows.back(), u"Macro3_1");
    EXPECT_EQ(view.macroSelection, 2);
    EXPECT_EQ(editor->currentMacroIndex(), 2);
    ASSERT_EQ(stored().size(), 3u);
    EXPECT_EQ(macroName(stored()[2]), u"Macro3_1");
}

TEST_F(Rig, DeletingAsksFirstAndSelectsTheNeighbour)
{
    open({macroNamed(u"A"), macroNamed(u"B", clicks(2)), macroNamed(u"C", clicks(4))});
    editor->onMacroRowSelected(2);

    view.answer = false;
    editor->deleteMacro();
    EXPECT_EQ(stored().size(), 3u);

    view.answer = true;
    editor->deleteMacro(); // the last: the new last becomes current
    EXPECT_EQ(view.messages, (std::vector<std::string>{"delete_macro_text", "delete_macro_text"}));
    EXPECT_EQ(view.macroRows, (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(view.macroSelection, 1);
    EXPECT_EQ(view.nameEdit, u"B");
    EXPECT_EQ(view.actionRows.size(), 2u);
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(macroName(stored()[1]), u"B");
}

TEST_F(Rig, DeletingTheOnlyMacroLeavesNoneCurrentAndNoActions)
{
    open({macroNamed(u"Only", clicks(2))});
    editor->onMacroRowSelected(0);
    editor->deleteMacro();
    EXPECT_EQ(editor->currentMacro(), nullptr);
    EXPECT_EQ(editor->selectedAction(), -1);
    EXPECT_TRUE(view.macroRows.empty());
    EXPECT_TRUE(view.actionRows.empty());
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    // Operations that need a macro do nothing now.
    editor->insertClick(1, 10);
    editor->clearActions();
    EXPECT_TRUE(view.actionRows.empty());
}

TEST_F(Rig, RenameRules)
{
    struct Case {
        std::u16string typed;
        std::u16string shown;  // in the edit and the macro's row afterwards
        std::u16string stored; // the name in macro.data
    };
    const Case cases[] = {
        {u"JUMP", u"Jump", u"Jump"},         // same name in other capitals: nothing happens
        {u"reload", u"Jump", u"Jump"},       // another macro's name, ignoring case: refused
        {u"   ", u"Jump", u"Jump"},          // no name at all: refused
        {u"\xFFFF\xFFFF\xFFFF", u"Jump", u"Jump"}, // noncharacters show nothing: no name either
        {u"\x07\xFDD0 ", u"Jump", u"Jump"},
        {u"\xD83D\xDE00", u"\xD83D\xDE00", u"\xD83D\xDE00"}, // a whole surrogate pair is a character
        {u"Dash", u"Dash", u"Dash"},
        {u"A name far longer than twenty-three", u"A name far longer than ", u"A name far longer than "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        macros = MacroList(test::diskFiles(), file);
        view = RecordingEditorView{};
        open({macroNamed(u"Jump", clicks(2)), macroNamed(u"Reload")});
        editor->onMacroRowSelected(0);
        editor->renameMacro(c.typed);
        EXPECT_EQ(view.nameEdit, c.shown);
        EXPECT_EQ(view.macroRows[0], c.shown);
        EXPECT_EQ(macroName(stored()[0]), c.stored);
        EXPECT_EQ(storedActions(0), clicks(2));
    }
}

// --- Action list ---

TEST_F(Rig, InsertClickPutsPressAndReleaseAfterTheSelection)
{
    struct Case {
        int button;
        int delayMode;
        int selectedRow; // -1: none
        std::uint8_t code;
        std::size_t at;
        std::uint16_t delay;
    };
    const Case cases[] = {
        {1, DELAY_RECORDED, -1, CODE_MOUSE_LEFT, 0, 10},    {2, DELAY_NONE, -1, CODE_MOUSE_RIGHT, 0, 10},
        {3, DELAY_DEFAULT, -1, CODE_MOUSE_MIDDLE, 0, 40},   {4, DELAY_RECORDED, 1, CODE_MOUSE_FORWARD, 2, 10},
        {5, DELAY_DEFAULT, 0, CODE_MOUSE_BACK, 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        macros = MacroList(test::diskFiles(), file);
        open({macroNamed(u"M", {press(4, 20), release(4, 30)})});
        editor->onMacroRowSelected(0);
        if (c.selectedRow == -1) {
            // A macro without actions has no selection.
            editor->clearActions();
        } else {
            editor->onActionRowSelected(c.selectedRow);
        }
        editor->setDelayMode(c.delayMode);
        editor->insertClick(c.button, 40);
        const std::vector<MacroAction> actions = storedActions(0);
        ASSERT_GE(actions.size(), c.at + 2);
        EXPECT_EQ(actions[c.at], press(c.code, c.delay));
        EXPECT_EQ(actions[c.at + 1], release(c.code, c.delay));
        EXPECT_EQ(view.actionSelection, static_cast<int>(c.at + 1));
    }
}

TEST_F(Rig, InsertClickNeedsRoomForBothHalves)
{
    open({macroNamed(u"Full", clicks(189))});
    editor->onMacroRowSelected(0);
    editor->insertClick(1, 10);
    EXPECT_EQ(storedActions(0), clicks(189));
    EXPECT_EQ(editor->editCount(), 189);
}

TEST_F(Rig, InsertMovementAfterTheSelectionOrAtTheEnd)
{
    open({macroNamed(u"M", {press(4, 20), release(4, 30)})});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(0);
    editor->insertMovement(12, -34);
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(4, 20), move(12, -34, 10), release(4, 30)}));
    EXPECT_EQ(view.actionSelection, 1);
    EXPECT_EQ(view.scrollTimers.back(), kScrollToInsertTimer);
    editor->onScrollTimer(kScrollToInsertTimer);
    EXPECT_EQ(view.scrolledIntoView, std::vector<int>{1});
}

TEST_F(Rig, AnEditThatOutgrowsTheMouseIsExplainedAndUndone)
{
    // 189 units; a movement costs 3 more.
    open({macroNamed(u"Big", clicks(189))});
    editor->onMacroRowSelected(0);
    editor->insertMovement(1, 1);
    EXPECT_EQ(view.messages, std::vector<std::string>{"macro_too_long_text"});
    EXPECT_EQ(storedActions(0), clicks(189));
    EXPECT_EQ(editor->editCount(), 189);
    EXPECT_EQ(view.actionRows.size(), 189u);
}

TEST_F(Rig, UpDownDeleteAndClear)
{
    open({macroNamed(u"M", {press(4, 20), release(4, 30), press(5, 40)})});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(0);
    editor->moveActionUp(); // nothing above the first
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(4, 20), release(4, 30), press(5, 40)}));
    editor->moveActionDown();
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{release(4, 30), press(4, 20), press(5, 40)}));
    EXPECT_EQ(view.actionSelection, 1);
    editor->moveActionUp();
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(4, 20), release(4, 30), press(5, 40)}));

    editor->onActionRowSelected(2);
    editor->deleteAction();
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(4, 20), release(4, 30)}));
    EXPECT_EQ(view.actionRows.size(), 2u);
    EXPECT_EQ(view.actionSelection, 1);
    // The entry past the count keeps its bytes in macro.data.
    EXPECT_EQ(stored()[0].actions[2], press(5, 40));

    editor->clearActions();
    EXPECT_TRUE(storedActions(0).empty());
    EXPECT_EQ(stored()[0].actions[0], MacroAction{});
    EXPECT_TRUE(view.actionRows.empty());
    EXPECT_EQ(editor->selectedAction(), -1);
}

TEST_F(Rig, ARowMovedIntoTheLastPlaceShowsDelayOneUntilTheNextRefresh)
{
    open({macroNamed(u"M", {press(4, 20), release(4, 300), press(5, 40)})});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(1);
    editor->moveActionDown();
    EXPECT_EQ(view.delays(), (std::vector<std::u16string>{u"20", u"40", u"1"}));
    EXPECT_EQ(storedActions(0)[2].delay, 300);
    editor->onMacroRowSelected(0);
    EXPECT_EQ(view.delays(), (std::vector<std::u16string>{u"20", u"40", u"300"}));
}

// --- Edit panel ---

TEST_F(Rig, EditPanelShowsThePageForTheSelectedAction)
{
    open({macroNamed(u"M", {press(0x2C, 20), press(CODE_MOUSE_BACK, 30), move(3, -4, 50)})});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(0);
    editor->setEditPanelOpen(true);
    EXPECT_EQ(view.page, EditPage::KeyAction);
    EXPECT_EQ(view.keyEdit, u"key_Space");
    EXPECT_EQ(view.keyDelayEdit, u"20");
    editor->onActionRowSelected(1);
    EXPECT_EQ(view.page, EditPage::MouseButtonAction);
    EXPECT_EQ(view.mouseCombo, 4);
    editor->onActionRowSelected(2);
    EXPECT_EQ(view.page, EditPage::Movement);
    EXPECT_EQ(view.moveX + u"," + view.moveY + u"," + view.moveDelay, u"3,-4,50");
    editor->setEditPanelOpen(false);
    EXPECT_EQ(view.page, EditPage::Empty);
}

TEST_F(Rig, EditPanelStaysClosedWithoutASelectedAction)
{
    open({macroNamed(u"Empty")});
    editor->onMacroRowSelected(0);
    view.editPanelChecked = true;
    editor->setEditPanelOpen(true);
    EXPECT_FALSE(view.editPanelChecked);
    EXPECT_FALSE(editor->editPanelOpen());
}

TEST_F(Rig, DelayEditsAreLimitedAndNeverTouchTheLastKeyAction)
{
    struct Case {
        const char* edit;
        int row;
        int typed;
        std::uint16_t stored;
    };
    // Rows: key press 20, mouse press 30, movement 50, key release 60 (the last).
    const Case cases[] = {
        {"key", 0, 5, 10},          {"key", 0, 30000, 25000}, {"key", 0, 700, 700},
        {"mouse", 1, 10, 10},       {"mouse", 1, 99999, 25000},
        {"move", 2, 0, 1},          {"move", 2, 25001, 25000},
        {"key", 3, 500, 60},        // the last action keeps its delay
        {"mouse", 3, 500, 60},
        {"move", 3, 500, 500},      // a movement's delay may be edited on the last action too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " row " + std::to_string(c.row) + " typed " + std::to_string(c.typed));
        macros = MacroList(test::diskFiles(), file);
        view = RecordingEditorView{};
        open({macroNamed(u"M", {press(4, 20), press(CODE_MOUSE_LEFT, 30), move(1, 1, 50), release(4, 60)})});
        editor->onMacroRowSelected(0);
        editor->onActionRowSelected(c.row);
        const std::string edit = c.edit;
        if (edit == "key")
            editor->setKeyActionDelay(c.typed);
        else if (edit == "mouse")
            editor->setMouseActionDelay(c.typed);
        else
            editor->setMovementDelay(c.typed);
        EXPECT_EQ(storedActions(0)[static_cast<std::size_t>(c.row)].delay, c.stored);
        // The row shows what is stored: the limited value, or the untouched old one.
        const std::string digits = std::to_string(c.stored);
        EXPECT_EQ(view.actionRows[static_cast<std::size_t>(c.row)].delayText, std::u16string(digits.begin(), digits.end()));
    }
}

TEST_F(Rig, MovementValuesAndMouseButtonChoice)
{
    open({macroNamed(u"M", {move(1, 2, 10), press(CODE_MOUSE_LEFT, 30), release(CODE_MOUSE_LEFT, 30)})});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(0);
    editor->setMovementX(-999);
    editor->setMovementY(1500);
    EXPECT_EQ(storedActions(0)[0], move(-999, 999, 10));
    EXPECT_EQ(view.actionRows[0].actionText, u"X: -999 Y: 999");

    const std::pair<int, std::uint8_t> items[] = {{0, CODE_MOUSE_LEFT}, {1, CODE_MOUSE_RIGHT}, {2, CODE_MOUSE_MIDDLE},
                                                  {3, CODE_MOUSE_FORWARD}, {4, CODE_MOUSE_BACK}};
    editor->onActionRowSelected(1);
    for (const auto& [item, code] : items) {
        editor->chooseMouseButton(item);
        EXPECT_EQ(storedActions(0)[1].code, code) << item;
    }
    EXPECT_EQ(view.actionRows[1].keyText, u"Backward_Button");
}

// What each number edit shows for what was typed; nothing when the edit keeps the text as it is,
// so that the caret stays where the user is typing.
TEST(MacroEditorRules, NumberEditsFilterWhatIsTyped)
{
    struct Case {
        std::string_view edit;
        std::u16string typed;
        std::optional<std::u16string> shown;
    };
    const Case cases[] = {
        {"ms_5_edit_x", u"1500", u"999"},
        {"ms_5_edit_y", u"-12a", u"-12"},
        {"mouse_move_edit_x_edit", u"-4000", u"-999"},
        {"mouse_move_edit_y_edit", u"999", std::nullopt},
        {"ms_5_edit_x", u"-999", std::nullopt},
        {"ms_5_edit_y", u"x", u""},
        {"ms_5_default_delay_edit", u"-12", u"12"},
        {"ms_5_macro_delay_edit", u"4a0", u"40"},
        {"ms_5_macro_mouseaction_delay_edit", u"70000", std::nullopt}, // limited when the edit is left
        {"mouse_move_delay_edit", u"30", std::nullopt},
        {"edit_name", u"-4000x", std::nullopt}, // not a number edit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + std::string(c.typed.begin(), c.typed.end()));
        EXPECT_EQ(filteredEditText(c.edit, c.typed), c.shown);
    }
}

TEST(MacroEditorRules, DefaultDelayLimits)
{
    EXPECT_EQ(limitDefaultDelay(0), 1);
    EXPECT_EQ(limitDefaultDelay(-5), 1);
    EXPECT_EQ(limitDefaultDelay(70000), 25000);
    EXPECT_EQ(limitDefaultDelay(300), 300);
}

TEST_F(Rig, CancelReloadsTheStoredMacroAndSaveClosesThePanel)
{
    open({macroNamed(u"M", {press(4, 20), release(4, 30), press(5, 40)})});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(0);
    editor->setEditPanelOpen(true);
    editor->saveEdits();
    EXPECT_FALSE(editor->editPanelOpen());
    EXPECT_EQ(view.page, EditPage::Empty);
    EXPECT_FALSE(view.editPanelChecked);

    editor->insertMovement(1, 1); // insertion run starts at 1
    editor->onActionRowSelected(3);
    editor->cancelEdits();
    EXPECT_EQ(view.actionSelection, 1);
    EXPECT_EQ(view.scrollTimers.back(), kScrollToInsertStartTimer);
    EXPECT_EQ(working(), storedActions(0));
}

} // namespace
} // namespace kestrova
