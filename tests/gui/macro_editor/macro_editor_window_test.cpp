// The macro editor window driven through its controls on the real skin, with a scripted hook
// and a virtual clock: what macro.data holds afterwards and what the rows show.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <fstream>
#include <optional>

#include "macros/key_code_table.h"
#include "macros/macro_editor_window.h"
#include "macros/macro_file.h"
#include "sim/virtual_clock.h"
#include "support/scripted_hook.h"
#include "support/temp_dir.h"
#include "ui/paint_manager.h"
#include "ui/resource_manager.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

// Drives a real CMS_5_Macro by the names of its controls and compares what the macro file holds
// and what the rows show. Keys come from a ScriptedHook, time from a VirtualClock that the tests
// advance, and dialogs are replaced by lambdas that note messages and hand out paths. Hook events
// are queued for the window, so deliver has to run before anything that depends on them. press and
// release build the expected actions, whose codes are the macro's own and not the hook's: VK_A is
// stored as 4.
MacroAction press(std::uint8_t code, std::uint16_t delay) { return {0, code, ACTION_PRESS, 0, delay, 0, 0, 0}; }
// By position the second value is the code, the third the kind of action and the fifth the delay;
// the last two are x and y, which a move uses.
MacroAction release(std::uint8_t code, std::uint16_t delay) { return {0, code, ACTION_RELEASE, 0, delay, 0, 0, 0}; }

struct MacroEditorWindow : ::testing::Test {
    TempDir dir;
    MacroList macros{test::diskFiles(), MacroList::filePathIn(test::diskFiles(), dir.path())};
    ui::ResourceManager resources{QStringLiteral(KESTROVA_SOURCE_DIR "/res")};
    ScriptedHook hook;
    VirtualClock clock;
    UsKeyboardLayout layout;
    RecorderMemory memory;
    // The keys of the messages the window asked to show, such as "delete_macro_text", in order;
    // nothing appears on the screen.
    std::vector<std::string> messages;
    // The path that the next file dialog returns. It is used up by one dialog; when it is unset
    // the dialog returns no path.
    std::optional<std::filesystem::path> nextFile;
    // Declared after the list, the hook, the clock and the memory it is set up with, so it is
    // destroyed before them. A test can reset it and call SetUp again to get a new editor on the
    // same data.
    std::unique_ptr<CMS_5_Macro> window;

    // Handed over when the window is built, so a change takes effect only after another SetUp.
    bool ownWindowOnly = false;

    void SetUp() override
    {
        // The tests compare captions such as "Stop" and "Press", so the English texts have to be
        // loaded before the window is built.
        ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
        window = std::make_unique<CMS_5_Macro>(
            resources, MacroEditorSetup{macros, hook, clock, layout, memory, ownWindowOnly, dir.path()});
        // The message dialog answers true, so a question, such as the one before a deletion,
        // counts as agreed to.
        window->setDialogs({[this](std::string_view, std::string_view text) {
                                messages.emplace_back(text);
                                return true;
                            },
                            [this](MacroFileDialog) { return std::exchange(nextFile, std::nullopt); }});
        const ui::UiStatus created = window->create(nullptr, ui::WindowStyle::Tool);
        ASSERT_TRUE(created.ok()) << created.error().toStdString();
        window->show();
    }

    // Finds a control by object name and type, where a base class will do: QAbstractButton covers
    // push buttons and check boxes alike. A missing control is reported by its name, which a crash
    // on the null pointer would not show.
    template <class W>
    W* get(const char* name)
    {
        W* w = window->widget()->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { get<QAbstractButton>(name)->click(); }
    // What the window does when the focus leaves an edit.
    void leave(const char* name) { window->paintManager().send(get<QWidget>(name), ControlEvent::KillFocus); }
    // Typed key by key, so that the limits of the field act as they do for a user; setText would
    // go past a validator. The field is not left by this: where a value is taken on leaving, leave
    // has to follow.
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = get<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Hook events are posted to the window; this delivers them.
    void deliver() { QCoreApplication::processEvents(); }
    // The editor opened anew on a list holding m, with m's first action in the edit panel.
    void editFirstActionOf(const MacroRecord& m)
    {
        macros.append(m);
        // Saved at once, because storedActions reads the file and not this list.
        ASSERT_TRUE(macros.saveMacroList());
        window.reset();
        SetUp();
        // The macro is chosen before the action, as the action rows are those of the chosen macro.
        get<QListWidget>("ms_5_macro_list")->setCurrentRow(0);
        get<QListWidget>("ms_5_macro_action_list")->setCurrentRow(0);
        click("ms_5_macro_action_edit_check");
    }

    // Reads the file through a second MacroList, so a change that was made in memory but never
    // saved does not pass.
    std::vector<MacroRecord> stored() const
    {
        MacroList reread(test::diskFiles(), macros.filePath());
        EXPECT_TRUE(reread.loadMacroList());
        return reread.macros();
    }
    // Cuts the array at actionCount, leaving the unused places out of the comparison. With an
    // index that has no macro, at() throws instead of reading past the end.
    std::vector<MacroAction> storedActions(std::size_t index) const
    {
        const MacroRecord m = stored().at(index);
        return {m.actions.begin(), m.actions.begin() + m.actionCount};
    }
    QStringList macroRows()
    {
        QStringList out;
        auto* list = get<QListWidget>("ms_5_macro_list");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // key | action | delay, for each action row.
    QStringList actionRows()
    {
        QStringList out;
        auto* list = get<QListWidget>("ms_5_macro_action_list");
        for (int i = 0; i < list->count(); ++i) {
            // A row's text is not in the list item but in the labels of the widget set on it,
            // found by their names.
            QWidget* row = list->itemWidget(list->item(i));
            out << row->findChild<QLabel*>("key")->text() + " | " + row->findChild<QLabel*>("action")->text() + " | " +
                       row->findChild<QLabel*>("delay")->text();
        }
        return out;
    }
};

TEST_F(MacroEditorWindow, RecordsAKeyIntoANewMacroAndShowsItsRows)
{
    click("ms_5_record_delay_btn");
    click("ms_5_macro_record_btn"); // no macro yet: one is added
    EXPECT_EQ(macroRows(), QStringList{"Macro1"});
    auto* record = get<QCheckBox>("ms_5_macro_record_btn");
    EXPECT_TRUE(record->isChecked());
    EXPECT_EQ(record->text(), "Stop");
    EXPECT_TRUE(hook.installed());

    hook.keyDown(VK_A);
    deliver(); // the delay is measured when the window handles the event
    clock.advance(Milliseconds(1000));
    hook.keyUp(VK_A);
    deliver();
    click("ms_5_macro_record_btn");
    EXPECT_FALSE(record->isChecked());
    EXPECT_EQ(record->text(), "Record");
    EXPECT_FALSE(hook.installed());

    // A delay is kept with the action it follows: the 1000 ms between down and up belong to the
    // press. Nothing follows the release, which gets 1.
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(4, 1000), release(4, 1)}));
    EXPECT_EQ(actionRows(), (QStringList{"A | Press | 1000", "A | Release | 1"}));
    auto* row = get<QListWidget>("ms_5_macro_action_list")->itemWidget(get<QListWidget>("ms_5_macro_action_list")->item(0));
    EXPECT_EQ(row->findChild<QLabel*>("key")->property("kestrova_bkimage").toString(), "skins/keyboard_key_action.svg");
}

TEST_F(MacroEditorWindow, InsertButtonsMovementEditsAndTheEditPanel)
{
    click("ms_5_macro_add_btn");
    click("ms_5_no_delay_btn");
    click("ms_5_macro_insert_mouse_btn");
    // isVisibleTo asks whether the tab would show within the window, so the result does not depend
    // on the window being on the screen.
    EXPECT_TRUE(get<QWidget>("ms_5_macro_mouse_event_tab")->isVisibleTo(window->widget()));
    EXPECT_FALSE(get<QWidget>("ms_5_macro_name_tab")->isVisibleTo(window->widget()));
    click("ms_5_macro_key4_btn");
    // The limits act while typing, before the field is left: 1500 ends as 999, and the letter in
    // "-12a" is not taken.
    type("ms_5_edit_x", "1500");
    EXPECT_EQ(get<QLineEdit>("ms_5_edit_x")->text(), "999");
    type("ms_5_edit_y", "-12a");
    EXPECT_EQ(get<QLineEdit>("ms_5_edit_y")->text(), "-12");
    click("ms_5_macro_move_btn");
    // One click on a mouse button inserts two actions, the press and the release, while the move
    // inserts one. Inserted actions get 10 here even with no delay chosen, whereas recorded ones
    // get 1 in the tests below.
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(CODE_MOUSE_FORWARD, 10), release(CODE_MOUSE_FORWARD, 10),
                                                          {0, CODE_MOUSE_MOVE, ACTION_MOVE, 0, 10, 0, 999, -12}}));
    EXPECT_EQ(actionRows().last(), "Move | X: 999 Y: -12 | 10");

    // The first action in the edit panel: a mouse button, its delay limited to 10..25,000.
    get<QListWidget>("ms_5_macro_action_list")->setCurrentRow(0);
    click("ms_5_macro_action_edit_check");
    EXPECT_EQ(get<QStackedWidget>("ms_5_macro_action_edit_tab")->currentIndex(), 2);
    // Entry 3 is the forward button inserted above and entry 4 the back button. Choosing an entry
    // stores the new code at once, without the field having to be left.
    EXPECT_EQ(get<QComboBox>("ms_5_macro_mouse_action_combo")->currentIndex(), 3);
    type("ms_5_macro_mouseaction_delay_edit", "5");
    leave("ms_5_macro_mouseaction_delay_edit");
    EXPECT_EQ(storedActions(0)[0].delay, 10);
    get<QComboBox>("ms_5_macro_mouse_action_combo")->setCurrentIndex(4);
    EXPECT_EQ(storedActions(0)[0].code, CODE_MOUSE_BACK);
    EXPECT_EQ(actionRows().first(), "Back button | Press | 10");
    click("ms_5_macro_save_btn");
    EXPECT_EQ(get<QStackedWidget>("ms_5_macro_action_edit_tab")->currentIndex(), 0);
    EXPECT_FALSE(get<QCheckBox>("ms_5_macro_action_edit_check")->isChecked());
}

// Each field of the edit panel, when left, changes its own value of the selected action.
TEST_F(MacroEditorWindow, EachEditPanelFieldTakesItsOwnValueWhenLeft)
{
    // A failed assertion within editFirstActionOf or SetUp ends only that function; the wrapper
    // makes it end the test too.
    ASSERT_NO_FATAL_FAILURE(editFirstActionOf([] {
        MacroRecord m;
        setMacroName(m, u"Mixed");
        m.actions[0] = press(4, 20);
        m.actions[1] = {0, CODE_MOUSE_FORWARD, ACTION_PRESS, 0, 20, 0, 0, 0};
        m.actions[2] = {0, CODE_MOUSE_MOVE, ACTION_MOVE, 0, 20, 0, 1, 2};
        m.actionCount = 3;
        return m;
    }()));
    // The cases run in order on one macro, and each expected action includes the edits before it.
    // Row 2 is changed three times: the delay becomes 500, then x becomes 7 with that delay kept,
    // then y becomes -8 with both kept.
    const struct {
        int row;
        const char* edit;
        const char* typed;
        MacroAction stored;
    } cases[] = {
        {0, "ms_5_macro_delay_edit", "300", press(4, 300)},
        {1, "ms_5_macro_mouseaction_delay_edit", "400", {0, CODE_MOUSE_FORWARD, ACTION_PRESS, 0, 400, 0, 0, 0}},
        {2, "mouse_move_delay_edit", "500", {0, CODE_MOUSE_MOVE, ACTION_MOVE, 0, 500, 0, 1, 2}},
        {2, "mouse_move_edit_x_edit", "7", {0, CODE_MOUSE_MOVE, ACTION_MOVE, 0, 500, 0, 7, 2}},
        {2, "mouse_move_edit_y_edit", "-8", {0, CODE_MOUSE_MOVE, ACTION_MOVE, 0, 500, 0, 7, -8}},
    };
    for (const auto& c : cases) {
        // The edit panel stays open from editFirstActionOf; only the selected row changes.
        get<QListWidget>("ms_5_macro_action_list")->setCurrentRow(c.row);
        type(c.edit, QString::fromLatin1(c.typed));
        leave(c.edit);
        EXPECT_EQ(storedActions(0).at(static_cast<std::size_t>(c.row)), c.stored) << c.edit;
    }
}

TEST_F(MacroEditorWindow, KeyCaptureWhileTheKeyEditHasTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(editFirstActionOf([] {
        MacroRecord m;
        setMacroName(m, u"Keys");
        m.actions[0] = press(4, 20);
        m.actions[1] = release(4, 20);
        m.actionCount = 2;
        return m;
    }()));
    // The focus is sent as an event, without depending on the window system. It starts the
    // capture, and leaving the edit has to take the hook out again.
    window->paintManager().send(get<QWidget>("ms_5_macro_action_edit"), ControlEvent::SetFocus);
    hook.keyDown(VK_F1 + 4);
    deliver();
    leave("ms_5_macro_action_edit");
    EXPECT_FALSE(hook.installed());
    // VK_F1 + 4 is F5, stored as 0x3E. Only the code is replaced: the row below still shows a
    // press with a delay of 20.
    EXPECT_EQ(storedActions(0)[0].code, 0x3E);
    EXPECT_EQ(get<QLineEdit>("ms_5_macro_action_edit")->text(), "F5");
    EXPECT_EQ(actionRows().first(), "F5 | Press | 20");
}

TEST_F(MacroEditorWindow, RenameAndDeleteThroughTheControls)
{
    click("ms_5_macro_add_btn");
    click("ms_5_macro_add_btn");
    // The macro added last is the selected one, Macro2. "MACRO1" is taken because names are
    // compared without regard to case.
    type("ms_5_macro_name_edit", "MACRO1");
    leave("ms_5_macro_name_edit");
    EXPECT_EQ(get<QLineEdit>("ms_5_macro_name_edit")->text(), "Macro2") << "a taken name gives the old one back";
    type("ms_5_macro_name_edit", "Jump");
    leave("ms_5_macro_name_edit");
    EXPECT_EQ(macroRows(), (QStringList{"Macro1", "Jump"}));
    click("ms_5_macro_delete_btn");
    EXPECT_EQ(messages, std::vector<std::string>{"delete_macro_text"});
    EXPECT_EQ(macroRows(), QStringList{"Macro1"});
    EXPECT_EQ(get<QListWidget>("ms_5_macro_list")->currentRow(), 0);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(macroName(stored()[0]), u"Macro1");
}

TEST_F(MacroEditorWindow, ExportAndImportRoundTrip)
{
    click("ms_5_macro_add_btn");
    click("ms_5_macro_key1_btn");
    type("ms_5_macro_name_edit", "jump");
    leave("ms_5_macro_name_edit");

    nextFile = dir / "jump"; // the dialog's default suffix is added when the user types none
    click("ms_5_macro_export_btn");
    ASSERT_TRUE(std::filesystem::exists(dir / "jump.macro"));
    // The exported file is exactly one macro record, with nothing before or after it; the import
    // further down depends on this length.
    EXPECT_EQ(std::filesystem::file_size(dir / "jump.macro"), macro_record_layout::kSize);

    // The name is taken both times, so the first import becomes jump_1 and the second jump_2. The
    // path is set anew in each round because a dialog uses it up.
    for (int i = 0; i < 2; ++i) {
        nextFile = dir / "jump.macro";
        click("ms_5_macro_import_btn");
    }
    // The last import, jump_2, is selected. "JUMP" collides with the first macro, so the rows
    // below still show jump_2.
    type("ms_5_macro_name_edit", "JUMP");
    leave("ms_5_macro_name_edit");
    EXPECT_EQ(macroRows(), (QStringList{"jump", "jump_1", "jump_2"}));
    EXPECT_EQ(get<QListWidget>("ms_5_macro_list")->currentRow(), 2);
    ASSERT_EQ(stored().size(), 3u);
    EXPECT_EQ(storedActions(2), storedActions(0));
    // Compares the whole arrays, including the places beyond actionCount that storedActions leaves
    // out.
    EXPECT_EQ(stored()[1].actions, stored()[0].actions);

    // A file of another length is refused and changes nothing.
    const std::filesystem::path shortFile = dir / "short.macro";
    std::ofstream(shortFile, std::ios::binary) << std::string(3000, '\1');
    nextFile = shortFile;
    click("ms_5_macro_import_btn");
    EXPECT_EQ(messages, std::vector<std::string>{"macro_import_fail_text"});
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(macroRows().size(), 3);

    // A failed export is shown.
    nextFile = dir / "no such folder" / "x.macro";
    click("ms_5_macro_export_btn");
    // messages still holds the failed import from above, so only the last entry is looked at.
    EXPECT_EQ(messages.back(), "macro_export_fail_text");
}

// Digits typed into one of the editor's own fields while it records are the user's editing, not
// the macro; a key pressed while the editor is in front with no field focused is recorded.
TEST_F(MacroEditorWindow, KeysTypedIntoTheEditorsFieldsAreNotRecorded)
{
    click("ms_5_no_delay_btn");
    click("ms_5_macro_record_btn");
    // Which keys count depends on the widget that really has the focus, so the window is made
    // active and the change of focus is waited for before a key is sent.
    QApplication::setActiveWindow(window->widget());
    get<QLineEdit>("ms_5_default_delay_edit")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == get<QLineEdit>("ms_5_default_delay_edit"); }, 2000));
    hook.keyDown(VK_0 + 5);
    hook.keyUp(VK_0 + 5);
    // Delivered before the focus moves on, so that these two events are handled while the field
    // still has it.
    deliver();
    get<QWidget>("ms_5_macro_action_list")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == get<QWidget>("ms_5_macro_action_list"); }, 2000));
    hook.keyDown(VK_A);
    hook.keyUp(VK_A);
    deliver();
    click("ms_5_macro_record_btn");
    // Of the four key events only those of A are there, the first key having gone to the field.
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(4, 1), release(4, 1)}));
}

TEST_F(MacroEditorWindow, WithoutAGlobalHookKeysAreRecordedInTheEditorsOwnWindow)
{
    // The fixture has already built an editor that uses the hook, so it is replaced by one built
    // with ownWindowOnly set.
    window.reset();
    ownWindowOnly = true;
    SetUp();
    click("ms_5_no_delay_btn");
    click("ms_5_macro_record_btn");
    EXPECT_EQ(messages, std::vector<std::string>{"record_window_only_text"});
    EXPECT_FALSE(hook.installed()) << "the global hook is not used";
    QWidget* focus = get<QWidget>("ms_5_macro_action_list");
    // keyClick sends a press and a release straight to the widget, without the hook, and both
    // become actions: B is code 5, next to 4 for A.
    QTest::keyClick(focus, Qt::Key_B);
    deliver();
    click("ms_5_macro_record_btn");
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(5, 1), release(5, 1)}));
    // Starts a second recording and stops it, to see that the message does not come again.
    click("ms_5_macro_record_btn");
    click("ms_5_macro_record_btn");
    EXPECT_EQ(messages.size(), 1u) << "said once";
}

TEST_F(MacroEditorWindow, ClosingDuringARecordingLetsGoOfTheHook)
{
    click("ms_5_macro_record_btn");
    hook.keyDown(VK_A);
    deliver();
    // The key is still down and the recording has not been stopped, so closing has to end it
    // without the usual second click on the record button.
    click("btn_exit");
    window.reset();
    EXPECT_FALSE(hook.installed());
    // The macro added at the start of the recording is in the file, but the key from the
    // unfinished recording is not.
    EXPECT_TRUE(storedActions(0).empty());
}

} // namespace
} // namespace kestrova::test
