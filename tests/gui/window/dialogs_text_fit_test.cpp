// Every language fits the program's other windows and dialogs too: at the size each opens with,
// no text of the macro editor (its action panel open), the select-macro, shortcut and colour
// dialogs, the DPI popup and the rules window is elided or cut, nor a choice once it is chosen;
// and the macro editor names its acts apart.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QStackedWidget>

#include "gui/support/work_and_game_switching.h"
#include "macros/keyboard_layout.h"
#include "macros/macro_editor_window.h"
#include "macros/macro_list.h"
#include "page/dpi_color_window.h"
#include "page/dpi_msg_window.h"
#include "page/select_macro_window.h"
#include "page/shortcut_window.h"
#include "shell/app_rules_window.h"
#include "shell/app_switching.h"
#include "sim/virtual_clock.h"
#include "support/disk_store_files.h"
#include "support/scripted_hook.h"
#include "support/temp_dir.h"
#include "text_fit.h"
#include "ui/resource_manager.h"

namespace kestrova::test {
namespace {

// Runs each window test once per row of kLanguages, against the skin and language files in the
// source tree. The fixture loads the language first; a test body then creates a window and hands
// it to expectAllFit, which shows it, lets the layout finish and reports what textsCut finds. The
// macro editor is also checked in a second way, by comparing the texts of its buttons. The fixture
// owns the resources, the macro list and the temporary folder, so they outlive the windows a test
// body builds on them.
struct Language {
    const char* file;
    const char* name;
};

constexpr Language kLanguages[] = {
    {"lan/CN.xml", "Chinese"}, {"lan/EN.xml", "English"}, {"lan/TR.xml", "Turkish"}, {"lan/YUENAN.xml", "Vietnamese"}};

// Layout requests are posted events in Qt, so they have to be delivered before anything is
// measured. No event loop runs here: timers and window-system events stay unhandled.
void settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents();
}

class DialogsTextFitTest : public ::testing::TestWithParam<Language> {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no window is measured in a
    // language that did not load.
    void SetUp() override { ASSERT_TRUE(resources.loadLanguage(QString::fromLatin1(GetParam().file)).ok()); }

    // The window must have been created, since widget() is dereferenced. The check is an EXPECT,
    // so a cut text in one window does not keep a test from going on to its next one.
    void expectAllFit(ui::WindowImplBase& window, const char* what)
    {
        window.show();
        settle();
        const std::string cut = textsCut(*window.widget());
        EXPECT_TRUE(cut.empty()) << what << " in " << GetParam().name << ":\n" << cut;
    }

    // Members are initialised in the order they are declared: dir has to stand before macros,
    // whose initialiser calls dir.path().
    TempDir dir;
    ui::ResourceManager resources{QStringLiteral(KESTROVA_SOURCE_DIR "/res")};
    MacroList macros{diskFiles(), MacroList::filePathIn(diskFiles(), dir.path())};
    UsKeyboardLayout layout;
};

TEST_P(DialogsTextFitTest, TheMacroEditorWithAnActionBeingEdited)
{
    MacroRecord macro;
    setMacroName(macro, u"Keys");
    macro.actions[0] = {0, 4, ACTION_PRESS, 0, 20, 0, 0, 0};
    macro.actions[1] = {0, 4, ACTION_RELEASE, 0, 20, 0, 0, 0};
    // The count is kept apart from the array and has to match the two slots filled above.
    macro.actionCount = 2;
    macros.append(macro);
    // Declared before the editor that is set up with them, so they are destroyed after it.
    ScriptedHook hook;
    VirtualClock clock;
    RecorderMemory memory;
    CMS_5_Macro editor(resources, MacroEditorSetup{macros, hook, clock, layout, memory, false, dir.path()});
    ASSERT_TRUE(editor.create(nullptr, ui::WindowStyle::Tool).ok());
    editor.show();
    editor.widget()->findChild<QListWidget*>(QStringLiteral("ms_5_macro_list"))->setCurrentRow(0);
    editor.widget()->findChild<QListWidget*>(QStringLiteral("ms_5_macro_action_list"))->setCurrentRow(0);
    // click() emits clicked as a user's press does, where setChecked would emit only toggled. It
    // comes after both rows are chosen, so there is an action to edit.
    editor.widget()->findChild<QAbstractButton*>(QStringLiteral("ms_5_macro_action_edit_check"))->click();
    expectAllFit(editor, "the macro editor");
}

// Recording and saving are two acts, and the editor names them with two words.
TEST_P(DialogsTextFitTest, TheMacroEditorNamesRecordAndSaveApart)
{
    ScriptedHook hook;
    VirtualClock clock;
    RecorderMemory memory;
    CMS_5_Macro editor(resources, MacroEditorSetup{macros, hook, clock, layout, memory, false, dir.path()});
    ASSERT_TRUE(editor.create(nullptr, ui::WindowStyle::Tool).ok());
    // Lower case on both sides, so two labels that differ only in capitals still count as the same
    // word.
    const auto text = [&](const char* name) {
        return editor.widget()->findChild<QAbstractButton*>(QLatin1String(name))->text().toLower();
    };
    EXPECT_NE(text("ms_5_macro_record_btn"), text("ms_5_macro_save_btn"));
    // Containment is stricter than inequality: with "Save" on one button, "Save delays" on the
    // other would differ and still fail.
    EXPECT_FALSE(text("ms_5_record_delay_btn").contains(text("ms_5_macro_save_btn")))
        << "recording the delays reads as saving them";
}

TEST_P(DialogsTextFitTest, TheSelectMacroShortcutAndColourDialogsAndTheDpiPopup)
{
    MacroRecord macro;
    setMacroName(macro, u"Keys");
    macros.append(macro);
    CMS_5_SelectMacro select(resources, macros, MacroChoice{0, 0, 1});
    ASSERT_TRUE(select.create(nullptr, ui::WindowStyle::Tool).ok());
    expectAllFit(select, "the select-macro dialog");

    CShortcutWnd shortcut(resources, ShortcutChoice::from(1, 0x3D), nullptr, layout);
    ASSERT_TRUE(shortcut.create(nullptr, ui::WindowStyle::Tool).ok());
    expectAllFit(shortcut, "the shortcut dialog");

    CDpiColorWnd colour(resources, 0xFFFF0000, QPoint(40, 30));
    ASSERT_TRUE(colour.create(nullptr, ui::WindowStyle::Tool).ok());
    expectAllFit(colour, "the colour dialog");

    // The screen area is given as a fixed rectangle, so it does not depend on the machine that
    // runs the test.
    CDPIMsg popup(resources, QStringLiteral("26000 DPI"), DpiPopupStage{8, 0xFFFFFFFF}, QRect(0, 0, 1920, 1040));
    ASSERT_TRUE(popup.create(nullptr, ui::WindowStyle::TopmostTool).ok());
    expectAllFit(popup, "the DPI popup");
}

TEST_P(DialogsTextFitTest, TheRulesWindow)
{
    AppSwitching switching{workAndGameSwitching(dir.path())};
    switching.start();
    CAppRulesWnd rules(resources, switching);
    ASSERT_TRUE(rules.create(nullptr, ui::WindowStyle::Dialog).ok());
    expectAllFit(rules, "the rules window");
}

// The name becomes the end of the test's name, as in TheRulesWindow/Turkish, so it must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, DialogsTextFitTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& l) { return std::string(l.param.name); });

} // namespace
} // namespace kestrova::test
