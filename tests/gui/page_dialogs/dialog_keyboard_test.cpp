// Every dialog from the keyboard alone: where the focus starts, what Enter and keypad Enter press,
// and that Escape cancels. Keys go to whatever widget has the focus, as a user's would.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <functional>
#include <memory>

#include "macros/keyboard_layout.h"
#include "protocol/button_functions.h"
#include "page/dpi_color_window.h"
#include "page/shortcut_window.h"
#include "page_dialogs_support.h"
#include "profiles/profile_name_rules.h"
#include "profiles/profile_store.h"
#include "profiles/profile_name_window.h"
#include "ui/msg_window.h"

namespace kestrova::test {
namespace {

using DialogKeyboardTest = PageDialogTest;

// Checks where the focus starts in the dialogs and what the keys do there, mostly by running a
// dialog modally. typeInto() posts a task and then calls showModal(); the task types from inside
// the modal loop, and the call returns once the keys or a fallback have closed the dialog. Tests
// then compare the starting focus, the result code and the value the dialog kept. The modifier
// boxes and the language texts need no modal loop and are checked directly.
constexpr std::uint8_t kEnterUsage = 0x28;

// What one modal run gave back. An empty focusedAtStart can mean that no widget of the dialog had
// the focus.
struct Opened {
    // Holds -1 until showModal() returns and its code is stored here.
    int result = -1;
    QString focusedAtStart; // the object name of the widget that had the focus when it opened
};

// Shows the dialog modal and, once it is up, types keys into the focused widget.
Opened typeInto(ui::WindowImplBase& dialog, const std::function<void(QWidget& focused)>& keys)
{
    Opened run;
    // Has to be posted before showModal(), which blocks. The task refers to run and keys in this
    // call, so it relies on running before typeInto() returns.
    dialog.postTask([&] {
        // Activation comes from the window system with a delay, and focusWidget() is null while no
        // window of the application is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.widget()));
        QWidget* focused = QApplication::focusWidget();
        // The focus may also sit in another window, and keys sent there would test the wrong
        // widget.
        if (!focused || !dialog.widget()->isAncestorOf(focused)) {
            ADD_FAILURE() << "the dialog opened without the keyboard focus";
            // ADD_FAILURE does not end anything by itself. Without this close the modal loop would
            // go on and the test would hang.
            dialog.close(-2);
            return;
        }
        // Taken before typing, since the keys may move the focus or close the dialog.
        run.focusedAtStart = focused->objectName();
        keys(*focused);
        QCoreApplication::processEvents(); // what the keys posted, such as a captured key
        // Closing with -3 keeps the test from hanging and makes the result comparison fail. A
        // dialog that the keys did end keeps its own code.
        if (!dialog.isClosed())
            dialog.close(-3); // the keys did not end it
    });
    run.result = dialog.showModal();
    return run;
}

TEST_F(DialogKeyboardTest, TheMessageBoxOpensOnOkWhichEnterKeypadEnterAndSpacePress)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    };
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter with the keypad
    // modifier, so handling one does not cover the other.
    const Case cases[] = {{Qt::Key_Return, Qt::NoModifier, kMsgOk},
                          {Qt::Key_Enter, Qt::KeypadModifier, kMsgOk},
                          {Qt::Key_Space, Qt::NoModifier, kMsgOk},
                          {Qt::Key_Escape, Qt::NoModifier, kMsgCancel}};
    for (const Case& c : cases) {
        // A new box for each key, because the previous key has closed the one before.
        CMsgWnd box(resources, "warning_title_text", "delete_profile_text");
        ASSERT_TRUE(box.create(nullptr, ui::WindowStyle::Dialog).ok());
        const Opened run = typeInto(box, [&](QWidget& focused) { QTest::keyClick(&focused, c.key, c.modifiers); });
        EXPECT_EQ(run.focusedAtStart, QStringLiteral("btn_ok")) << c.key;
        EXPECT_EQ(run.result, c.result) << c.key;
    }
}

TEST_F(DialogKeyboardTest, EnterConfirmsTheColourDialogFromItsFirstField)
{
    for (const auto& [key, result] : {std::pair{Qt::Key_Return, kColourConfirmed}, std::pair{Qt::Key_Escape, kColourCancelled}}) {
        CDpiColorWnd dialog(resources, 0xFF102030u, QPoint(40, 30));
        ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Tool).ok());
        // The init capture copies key, since C++17 does not let a lambda capture a structured
        // binding by name.
        const Opened run = typeInto(dialog, [key = key](QWidget& focused) { QTest::keyClick(&focused, key); });
        EXPECT_EQ(run.focusedAtStart, QStringLiteral("r_edit"));
        EXPECT_EQ(run.result, result) << key;
    }
}

TEST_F(DialogKeyboardTest, TheNameDialogOpensInItsFieldWithTheShownNameSelected)
{
    struct Case {
        const char* what;
        std::u16string shown;
        QString typed;
        std::u16string result;
    };
    // The second case proves the selection: without it, typing would add to the text and not give
    // plain "New". The third sends no characters, so Enter has to return the shown name as it is.
    const Case cases[] = {
        {"a new profile", u"", QStringLiteral("Fresh"), u"Fresh"},
        {"typing replaces the selected name", u"Old name", QStringLiteral("New"), u"New"},
        {"Enter alone keeps the name", u"Old name", QString(), u"Old name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMS_5_ProfileName dialog(resources, std::string(kRenameProfileTitleKey), {u"Work"}, c.shown);
        ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Dialog).ok());
        const Opened run = typeInto(dialog, [&](QWidget& focused) {
            QTest::keyClicks(&focused, c.typed);
            // Sent to the edit itself, so the dialog must confirm without the focus moving to a
            // button first.
            QTest::keyClick(&focused, Qt::Key_Enter, Qt::KeypadModifier);
        });
        EXPECT_EQ(run.focusedAtStart, QStringLiteral("edit_name"));
        EXPECT_EQ(run.result, kProfileNameConfirmed);
        EXPECT_EQ(dialog.resultName(), c.result);
    }
}

TEST_F(DialogKeyboardTest, TheTooLongMessageSaysTheLimitInEveryLanguage)
{
    for (const char* language : {"EN", "CN", "TR", "YUENAN"}) {
        ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/%1.xml").arg(QLatin1String(language))).ok());
        // The limit is looked for as decimal digits in the translated text. Changing
        // kMaxProfileNameLength therefore means changing the message in these four languages too.
        // The key is passed with its size, so it need not end in a null.
        EXPECT_TRUE(resources.displayText(QString::fromLatin1(kLongNameTextKey.data(), kLongNameTextKey.size()))
                        .contains(QString::number(kMaxProfileNameLength)))
            << language;
    }
}

// Adds a fixed US layout for the shortcut dialogs. As a fixture member it outlives the dialogs,
// which are locals of the tests.
class ShortcutKeyboardTest : public DialogKeyboardTest {
protected:
    // Focuses the key field, then presses key there.
    Opened pressInKeyField(CShortcutWnd& dialog, Qt::Key key)
    {
        // Ignores the widget that opened with the focus, because these keys are meant for the key
        // field.
        return typeInto(dialog, [&](QWidget&) {
            auto* field = child<QLineEdit>(dialog.widget(), "edit_key");
            field->setFocus();
            QTest::keyClick(field, key);
        });
    }
    UsKeyboardLayout layout;
};

TEST_F(ShortcutKeyboardTest, EachModifierBoxSetsItsOwnFlag)
{
    const std::pair<const char*, std::uint8_t> boxes[] = {{"check_flag_1", kModifierCtrl},
                                                          {"check_flag_2", kModifierShift},
                                                          {"check_flag_3", kModifierAlt},
                                                          {"check_flag_4", kModifierWin}};
    for (const auto& [box, modifier] : boxes) {
        // Starts without modifiers, so the exact comparison after one click also catches a box
        // that sets a second flag. The second click must bring the value back to 0.
        CShortcutWnd dialog(resources, ShortcutChoice::from(0, 0x3D), nullptr, layout);
        ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Dialog).ok());
        child<QCheckBox>(dialog.widget(), box)->click();
        EXPECT_EQ(dialog.choice().modifiers(), modifier) << box;
        child<QCheckBox>(dialog.widget(), box)->click();
        EXPECT_EQ(dialog.choice().modifiers(), 0) << box;
    }
}

TEST_F(ShortcutKeyboardTest, EnterInTheKeyFieldConfirmsAndKeepsTheKey)
{
    CShortcutWnd dialog(resources, ShortcutChoice::from(1, 0x3D), nullptr, layout);
    ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Dialog).ok());
    // The key field captures keys, so Return could be taken as the new shortcut key. It must close
    // the dialog and leave 0x3D in place.
    const Opened run = pressInKeyField(dialog, Qt::Key_Return);
    EXPECT_EQ(run.result, kShortcutConfirmed);
    EXPECT_EQ(dialog.choice().key, 0x3D) << "Enter confirmed rather than became the key";
}

TEST_F(ShortcutKeyboardTest, TheEnterKeyButtonMakesEnterTheKeyAndOtherKeysAreStillCaptured)
{
    CShortcutWnd dialog(resources, ShortcutChoice::from(1, 0x3D), nullptr, layout);
    ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Dialog).ok());
    const Opened run = typeInto(dialog, [&](QWidget&) {
        auto* field = child<QLineEdit>(dialog.widget(), "edit_key");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F5);
        // A captured key is posted and not applied at once, so the choice changes after the events
        // have run.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.choice().key, 0x3E);
        // Return in the field confirms, so this button is the way to choose Enter as the key. Its
        // effect is checked without running events in between.
        child<QPushButton>(dialog.widget(), "btn_key_enter")->click();
        EXPECT_EQ(dialog.choice().key, kEnterUsage);
        // Confirms from the OK button, away from the key field. The checks after the run show that
        // this last Return did not alter the stored key.
        child<QPushButton>(dialog.widget(), "btn_ok")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(run.result, kShortcutConfirmed);
    EXPECT_EQ(dialog.choice().key, kEnterUsage);
}

} // namespace
} // namespace kestrova::test
