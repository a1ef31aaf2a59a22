// The buttons section of the device page: the mouse drawing with one callout per button, each
// showing what the button does.

#include <QAction>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <map>

#include "device_page_rig.h"
#include "macros/macro_list.h"
#include "protocol/button_functions.h"
#include "profiles/profile_store.h"
#include "sim/virtual_mouse.h"
#include "ui/menu_wnd.h"
#include "ui/mouse_view_widget.h"

namespace kestrova::test {
namespace {

// Works the callouts of the mouse's buttons as a user would and checks the result in four places:
// the text on the page, the selected profile's record, the log of what was sent and the state of
// the simulated mouse. pick() clicks a callout and triggers a menu item. If that item runs a modal
// dialog, whenDialogOpens() has to be called before pick(), because the dialog runs inside it. The
// record and the text can be read as soon as pick() returns, but the mouse only after idle().
class DevicePageButtonsTest : public DevicePageFixture {
protected:
    // As the user's click on a button's callout, then on an item of the menu that opens.
    void pick(int button, const char* item)
    {
        // A fatal assertion only leaves the function it stands in, so this wrapper, like the ones
        // around pick() in the tests, is what passes the stop on to the caller.
        ASSERT_NO_FATAL_FAILURE(send("ms_5_btn_key_" + std::to_string(button), ControlEvent::Click));
        ui::MenuWnd* menu = page->buttonMenu();
        ASSERT_NE(menu, nullptr) << "button " << button << " opens no menu";
        ASSERT_TRUE(menu->isOpen());
        auto* action = menu->menu()->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        // Closed before the trigger, in the order QMenu itself follows on a click, so that a
        // dialog run by the command opens with no popup left above it.
        menu->close();
        action->trigger();
        settle(); // the menu command reaches the page, which may run a dialog here
    }

    // Runs act on the dialog whose skin root is named name once it is open (from inside its
    // modal run), then lets posted events through.
    void whenDialogOpens(const char* name, std::function<void(QWidget&)> act)
    {
        // The window owns the timer, so a poll whose dialog never opens is deleted with the
        // window.
        auto* poll = new QTimer(window->widget());
        // An interval of zero fires on each turn of whichever event loop is running. The dialog's
        // own modal loop therefore keeps the poll going while pick() is still waiting inside it.
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act = std::move(act)] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // The named root may be the top-level window itself or a widget inside it. A
                // dialog that is built but not yet visible is passed over until a later turn.
                QWidget* root = top->objectName() == QLatin1String(name) ? top : top->findChild<QWidget*>(QLatin1String(name));
                if (root && root->isVisible()) {
                    // Stopped before act runs, because act may let events through and a live timer
                    // would then find the same dialog and act on it twice. deleteLater() is used
                    // because this code is running from the timer's own signal.
                    poll->stop();
                    poll->deleteLater();
                    act(*root);
                    return;
                }
            }
        });
        poll->start();
    }

    // Buttons count from 1 and the array from 0, so button 7 is element 6.
    ButtonTriple onMouse(int button) { return backend->simulation()->mouse().state().buttons[button - 1]; }
};

TEST_F(DevicePageButtonsTest, TheDrawingHasEveryButtonsCalloutApartShowingItsFunction)
{
    auto* view = widget<ui::MouseViewWidget>("ms_5_mouse_view");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasDrawing());
    // The callouts' rectangles mean something only once the view has its full size and the layout
    // has run, so both come before any geometry is read.
    view->resize(view->sizeHint());
    settle();

    std::vector<QRect> placed;
    for (int button = 1; button <= 18; ++button) {
        SCOPED_TRACE(button);
        QWidget* found = pm().findControl("ms_5_btn_key_" + std::to_string(button)).widget();
        ASSERT_EQ(found, view->callout(button)) << "the page finds the callout by its name";
        const QRect r = found->geometry();
        EXPECT_TRUE(view->rect().contains(r)) << "inside the view";
        // Each callout is compared with those placed before it, which covers each of the 153 pairs
        // of 18 callouts once.
        for (const QRect& other : placed)
            EXPECT_FALSE(r.intersects(other)) << "overlaps another callout";
        placed.push_back(r);
        EXPECT_EQ(found->accessibleDescription(), QString::number(button)) << "the badge's number, for a screen reader";
        // Comparing two truth values tests both directions: button 12 must accept the focus and
        // button 13 must refuse it.
        EXPECT_EQ(found->focusPolicy() != Qt::NoFocus, button <= 12) << "only the first twelve take part";
    }
    // Defaults of a new profile, in the current language.
    EXPECT_EQ(text("ms_5_btn_key_1"), QStringLiteral("Left click"));
    EXPECT_EQ(text("ms_5_btn_key_10"), QStringLiteral("Sniper button"));
    EXPECT_EQ(text("ms_5_btn_key_17"), QStringLiteral("Scroll up"));
    EXPECT_EQ(text("ms_5_btn_key_6"), QStringLiteral("Disabled"));
}

TEST_F(DevicePageButtonsTest, TheHoveredAndTheOpenCalloutAreMarked)
{
    auto* view = widget<ui::MouseViewWidget>("ms_5_mouse_view");
    ASSERT_NE(view, nullptr);
    QPushButton* fourth = view->callout(4);
    // The enter and leave events are built by hand and sent straight to the callout, so the test
    // does not have to move the real pointer.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), fourth->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(fourth, &enter);
    EXPECT_EQ(view->hoveredButton(), 4);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(fourth, &leave);
    // Zero stands for no button, which is free for this because the numbers start at 1.
    EXPECT_EQ(view->hoveredButton(), 0);

    // A name cut by its callout shows whole in the tool tip.
    QPushButton* tenth = view->callout(10);
    // Set directly on the callout, past the profile, only to have a text too long for it.
    tenth->setText(QStringLiteral("Ctrl+Shift+Alt+Super+Page Down"));
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), tenth->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(tenth, &help);
    EXPECT_EQ(QToolTip::text(), tenth->text());
    // The tool tip is shared by the whole application, so it is hidden here rather than left for
    // the next test.
    QToolTip::hideText();

    view->setOpenButton(7);
    EXPECT_TRUE(view->callout(7)->property("open").toBool());
    // Button 7 is not closed first: marking button 2 has to clear the older mark by itself.
    view->setOpenButton(2);
    EXPECT_FALSE(view->callout(7)->property("open").toBool()) << "one open callout at a time";
    EXPECT_TRUE(view->callout(2)->property("open").toBool());
    view->setOpenButton(0);
    EXPECT_FALSE(view->callout(2)->property("open").toBool());
}

TEST_F(DevicePageButtonsTest, APickedFunctionIsStoredShownAndSent)
{
    auto* view = widget<ui::MouseViewWidget>("ms_5_mouse_view");
    ASSERT_NO_FATAL_FAILURE(send("ms_5_btn_key_7", ControlEvent::Click));
    ASSERT_NE(page->buttonMenu(), nullptr);
    EXPECT_TRUE(page->buttonMenu()->isOpen());
    EXPECT_EQ(view->openButton(), 7) << "the open callout is marked";
    page->buttonMenu()->close();
    settle();
    EXPECT_EQ(view->openButton(), 0);
    EXPECT_TRUE(recorder->log().empty()) << "a menu closed without a pick changes nothing";
    EXPECT_EQ(buttonSlot(selected(), 7).functionCode, 0);

    // One pick followed through its stages: code 69 in the record and the new text, a single apply
    // in the log, then 27, 0, 0 on the mouse after idle(). The record's codes and the mouse's
    // types are separate numberings.
    ASSERT_NO_FATAL_FAILURE(pick(7, "ms_5_volume_up"));
    EXPECT_EQ(buttonSlot(selected(), 7).functionCode, 69);
    EXPECT_EQ(text("ms_5_btn_key_7"), QStringLiteral("Volume up"));
    EXPECT_THAT(recorder->log(), ::testing::ElementsAre("apply"));
    idle();
    EXPECT_EQ(onMouse(7), (ButtonTriple{27, 0, 0}));

    // Buttons 13 to 18 show their function only.
    send("ms_5_btn_key_13", ControlEvent::Click);
    // The menu of the earlier clicks still exists, so a refused click shows as a menu that stays
    // closed, not as a null pointer.
    EXPECT_FALSE(page->buttonMenu()->isOpen());
    EXPECT_EQ(view->openButton(), 0);
}

TEST_F(DevicePageButtonsTest, TheMenuOffersEveryFunctionOfTheTableOnceWithItsText)
{
    ASSERT_NO_FATAL_FAILURE(send("ms_5_btn_key_2", ControlEvent::Click));
    std::map<std::string, QString> offered;
    // findChildren() also descends into submenus. Unnamed actions and those that merely open a
    // submenu are left out, as neither is a function to pick.
    for (const QAction* action : page->buttonMenu()->menu()->findChildren<QAction*>())
        if (!action->objectName().isEmpty() && !action->menu()) {
            // Checked before the assignment below, which would silently overwrite the first of two
            // items with the same name.
            EXPECT_EQ(offered.count(action->objectName().toStdString()), 0u) << "twice: " << action->objectName().toStdString();
            offered[action->objectName().toStdString()] = action->text();
        }
    std::size_t items = 0;
    for (const ButtonFunction& f : buttonFunctionTable()) {
        // A function without a menu item cannot be picked, so it must not count towards the
        // expected number.
        if (f.menuItem.empty())
            continue;
        ++items;
        const auto found = offered.find(std::string(f.menuItem));
        ASSERT_NE(found, offered.end()) << f.menuItem;
        // A text ending in _text is a lookup key shown in place of its translation.
        EXPECT_FALSE(found->second.isEmpty() || found->second.endsWith(QLatin1String("_text"))) << f.menuItem;
    }
    // Every item of the table was found above, so as long as their names differ, equal counts
    // leave no room for an extra one in the menu.
    EXPECT_EQ(offered.size(), items) << "the menu has items no function produces";
    EXPECT_LE(page->buttonMenu()->visibleItemCount(), 10) << "grouped, so that it fits on a small screen";
}

TEST_F(DevicePageButtonsTest, TheLastLeftClickIsKeptWithAMessageAndNothingSent)
{
    // Button 1 has the left click in a new profile, and this pick would take the last one away.
    // The message is recorded in asked as its title key and text key with a space between.
    ASSERT_NO_FATAL_FAILURE(pick(1, "ms_5_menu"));
    EXPECT_THAT(asked, ::testing::ElementsAre("warning_title_text one_click_text"));
    EXPECT_EQ(buttonSlot(selected(), 1).functionCode, kFunctionLeftClick);
    EXPECT_EQ(text("ms_5_btn_key_1"), QStringLiteral("Left click"));
    EXPECT_TRUE(recorder->log().empty());
}

// Typed as a whole, Ctrl+Shift+F5 keeps its modifiers: they tick their boxes, the releases that
// follow the key change nothing.
TEST_F(DevicePageButtonsTest, AShortcutTypedWithItsModifiersKeepsThem)
{
    whenDialogOpens("shortcut_window", [](QWidget& dialog) {
        auto* key = dialog.findChild<QLineEdit*>(QStringLiteral("edit_key"));
        // A widget gets the keyboard focus only in an active window, so the window is activated
        // before setFocus().
        QApplication::setActiveWindow(dialog.window());
        key->setFocus();
        // Each event names the modifiers held besides its own key: Shift goes down and comes up
        // while Ctrl is held, and Ctrl itself goes down first and comes up last with none.
        QTest::keyPress(key, Qt::Key_Control);
        QTest::keyPress(key, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyClick(key, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyRelease(key, Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyRelease(key, Qt::Key_Control);
        // Checked one turn later, after the dialog has handled what the keys posted. Clicking OK
        // ends the modal run, which lets pick() return.
        QTimer::singleShot(0, &dialog, [&dialog, key] {
            EXPECT_EQ(key->text(), QStringLiteral("F5"));
            dialog.findChild<QPushButton*>(QStringLiteral("btn_ok"))->click();
        });
    });
    ASSERT_NO_FATAL_FAILURE(pick(4, "ms_5_shortcut"));

    const ButtonBinding b = buttonSlot(selected(), 4);
    EXPECT_EQ(b.functionCode, kFunctionShortcut);
    EXPECT_EQ(b.shortcutModifiers, kModifierCtrl | kModifierShift);
    // F5 is 0x3E here, one above the 0x3D that the next test gets for F4.
    EXPECT_EQ(b.shortcutKey, 0x3E);
    EXPECT_EQ(text("ms_5_btn_key_4"), QStringLiteral("Ctrl+Shift+F5"));
}

TEST_F(DevicePageButtonsTest, TheShortcutDialogTakesTheFlagsAndTheKeyPressedAndTheMouseGetsThem)
{
    whenDialogOpens("shortcut_window", [](QWidget& dialog) {
        // All four boxes are ticked, one bit each, which gives the 15 expected below (1 + 2 + 4 +
        // 8).
        for (int flag = 1; flag <= 4; ++flag)
            dialog.findChild<QCheckBox*>(QStringLiteral("check_flag_%1").arg(flag))->click();
        auto* key = dialog.findChild<QLineEdit*>(QStringLiteral("edit_key"));
        QApplication::setActiveWindow(dialog.window());
        key->setFocus();
        // The first box is already ticked, so this press must leave it set; a handler that toggled
        // it would fail the check.
        QTest::keyPress(key, Qt::Key_Control);
        QTimer::singleShot(0, &dialog, [&dialog, key] {
            EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("check_flag_1"))->isChecked())
                << "a modifier pressed is a flag, not the key";
            QTest::keyRelease(key, Qt::Key_Control);
            QTest::keyClick(key, Qt::Key_F5);
            QTest::keyClick(key, Qt::Key_F4); // the last key wins
            QTimer::singleShot(0, &dialog, [&dialog, key] {
                EXPECT_EQ(key->text(), QStringLiteral("F4"));
                dialog.findChild<QPushButton*>(QStringLiteral("btn_ok"))->click();
            });
        });
    });
    ASSERT_NO_FATAL_FAILURE(pick(4, "ms_5_shortcut"));

    const ButtonBinding b = buttonSlot(selected(), 4);
    EXPECT_EQ(b.functionCode, kFunctionShortcut);
    EXPECT_EQ(b.shortcutModifiers, 15);
    EXPECT_EQ(b.shortcutKey, 0x3D);
    EXPECT_EQ(text("ms_5_btn_key_4"), QStringLiteral("Ctrl+Shift+Alt+Super+F4"));
    idle();
    // The last two values repeat the record's modifiers and key: 15, and 61, which is 0x3D.
    EXPECT_EQ(onMouse(4), (ButtonTriple{17, 15, 61}));
}

TEST_F(DevicePageButtonsTest, TheSelectMacroDialogHoldsTheCountAndACancelChangesNothing)
{
    program->macros().append([] {
        MacroRecord m;
        setMacroName(m, u"Reload");
        m.actionCount = 1;
        return m;
    }());
    // Appended second, so it is row 1 in the dialog and macroListIndex 1 in the binding.
    program->macros().append([] {
        MacroRecord m;
        setMacroName(m, u"Burst fire");
        return m;
    }());

    whenDialogOpens("select_macro_window", [](QWidget& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("repeat_1"))->isChecked());
        EXPECT_TRUE(dialog.findChild<QListWidget*>(QStringLiteral("list_macro"))->selectedItems().isEmpty());
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("macro_list_label"))->text(), QStringLiteral("Macros"))
            << "not the editor's \"Macro list\"";
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("btn_ok"));
        EXPECT_FALSE(ok->isEnabled()) << "nothing chosen, nothing to confirm";
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "Enter does not confirm an empty choice";
        dialog.findChild<QPushButton*>(QStringLiteral("btn_cancel"))->click();
    });
    ASSERT_NO_FATAL_FAILURE(pick(5, "ms_5_select_macro"));
    EXPECT_EQ(buttonSlot(selected(), 5).functionCode, 4) << "cancelled: still forward";
    EXPECT_TRUE(recorder->log().empty());

    // A poll serves one dialog only, so the second opening needs its own.
    whenDialogOpens("select_macro_window", [](QWidget& dialog) {
        auto* count = dialog.findChild<QLineEdit*>(QStringLiteral("edit_loop_time"));
        EXPECT_EQ(count->text(), QStringLiteral("1"));
        dialog.findChild<QListWidget*>(QStringLiteral("list_macro"))->setCurrentRow(1);
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("btn_ok"))->isEnabled());
        // The count has a meaning only for the first choice, so its row hides with the second and
        // returns with the first. The first is chosen last, which is why macroMode ends as 0.
        dialog.findChild<QRadioButton*>(QStringLiteral("repeat_2"))->click();
        EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("hor_loop_time"))->isHidden());
        dialog.findChild<QRadioButton*>(QStringLiteral("repeat_1"))->click();
        EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("hor_loop_time"))->isHidden());
        count->clear();
        QTest::keyClicks(count, QStringLiteral("3x00"));
        EXPECT_EQ(count->text(), QStringLiteral("300")) << "letters are removed as they are typed";
        // The limit is applied on OK, not while typing: 300 stands until here and then becomes
        // 255. The field is read after the click, so the dialog's widgets must outlive it.
        dialog.findChild<QPushButton*>(QStringLiteral("btn_ok"))->click();
        EXPECT_EQ(count->text(), QStringLiteral("255"));
    });
    ASSERT_NO_FATAL_FAILURE(pick(5, "ms_5_select_macro"));

    const ButtonBinding b = buttonSlot(selected(), 5);
    EXPECT_EQ(b.functionCode, kFunctionMacro);
    EXPECT_EQ(wideText(b.macroName), u"Burst fire");
    EXPECT_EQ(b.macroListIndex, 1);
    EXPECT_EQ(b.macroRepeat, 255u);
    EXPECT_EQ(b.macroMode, 0u);
    EXPECT_EQ(text("ms_5_btn_key_5"), QStringLiteral("Macro Burst fire"));
    idle();
    EXPECT_EQ(onMouse(5).type, 18);
}

TEST_F(DevicePageButtonsTest, AfterTheMacroListChangedAButtonWhoseMacroIsGoneIsResetAndSent)
{
    MacroRecord kept;
    setMacroName(kept, u"Kept");
    program->macros().append(kept);
    // The records are edited directly under the lock, without the page, so nothing is sent until
    // syncMacroBindings() compares them with the list.
    program->runtime()->profiles().withLock([](ProfileStore& store, ProfileConfig&) {
        ButtonBinding& gone = buttonSlot(store.selectedRecord(), 3);
        gone.functionCode = kFunctionMacro;
        setWideText(gone.macroName, u"Deleted");
        ButtonBinding& renamed = buttonSlot(store.selectedRecord(), 5);
        renamed.functionCode = kFunctionMacro;
        // Names match without regard to case: KEPT finds Kept and takes over the list's spelling,
        // while Deleted finds nothing and button 3 goes back to its own function.
        setWideText(renamed.macroName, u"KEPT");
    });
    page->syncMacroBindings();
    // Both buttons changed, yet a single apply carries them.
    EXPECT_THAT(recorder->log(), ::testing::ElementsAre("apply"));
    idle();

    EXPECT_EQ(buttonSlot(selected(), 3).functionCode, 3);
    EXPECT_EQ(text("ms_5_btn_key_3"), QStringLiteral("Middle click"));
    EXPECT_EQ(text("ms_5_btn_key_5"), QStringLiteral("Macro Kept"));
    const DeviceState mouse = backend->simulation()->mouse().state();
    EXPECT_EQ(mouse.buttons[2], (ButtonTriple{4, 0, 0})) << "wheel click reached the mouse";
    EXPECT_EQ(mouse.buttons[4].type, 18) << "button 5 plays a macro";
}

} // namespace
} // namespace kestrova::test
