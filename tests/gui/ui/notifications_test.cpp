// What the user's actions tell the window: the kind and sender of every notification, in order,
// and the routing of a virtual window's controls to its own handler.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "ui/color_palette_widget.h"
#include "ui/controls.h"
#include "ui/list_control.h"
#include "ui_test_support.h"

namespace kestrova::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Simulated clicks, keys and pointer moves go to controls of the test window, and the
// notifications it records in window.seen are compared with exact lists, so a missing, extra or
// reordered one fails. The helpers copy out the kinds a test cares about and keep their order.
// Tests that need more install window.onNotify, which runs while a notification is being
// delivered, or a separate RecordingPump that takes over the controls of a virtual window. Timer
// ticks arrive only while the event loop runs, so those tests wait on a condition.
class NotificationsTest : public WindowFixture {
protected:
    // Near the left edge, where radio buttons and check boxes have their indicator.
    void click(const char* name)
    {
        QWidget* w = widget<QWidget>(name);
        // Qt accepts a click on a radio button or check box only over its indicator and label, so
        // the centre of a widget stretched wide could miss. A widget 20 pixels high is clicked at
        // (6, 10).
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    // Only the notifications of one kind, to look past focus and pointer traffic.
    std::vector<Seen> only(ControlEvent kind) const
    {
        std::vector<Seen> picked;
        for (const Seen& s : window.seen)
            if (s.kind == kind)
                picked.push_back(s);
        return picked;
    }
    // Reads the window's own record; the static overload takes any other one, such as what a
    // virtual window's handler saw.
    std::vector<Seen> withoutPointerAndFocus() const { return withoutPointerAndFocus(window.seen); }
    static std::vector<Seen> withoutPointerAndFocus(const std::vector<Seen>& all)
    {
        std::vector<Seen> picked;
        for (const Seen& s : all)
            if (s.kind != E::SetFocus && s.kind != E::KillFocus && s.kind != E::MouseEnter && s.kind != E::MouseLeave)
                picked.push_back(s);
        return picked;
    }
};

TEST_F(NotificationsTest, ButtonsCheckBoxesAndOptionsReportClicksAndNewStates)
{
    // The order within one click differs by control: a check box sends Click and then CheckClick
    // with its new state, while an option or toggle button sends SelectChanged first and Click
    // after it.
    click("btn_ok");
    click("check_a");
    click("check_a");
    click("opt_2");
    click("opt_2"); // already selected: a click, no change
    // Selecting opt_3 deselects opt_2, but the list below has no SelectChanged for opt_2: only the
    // newly selected option reports. The state of both is therefore checked separately at the end.
    click("opt_3");
    click("toggle_btn");
    click("toggle_btn");
    EXPECT_THAT(
        withoutPointerAndFocus(),
        ElementsAre(Seen{E::Click, "btn_ok"}, Seen{E::Click, "check_a"}, Seen{E::CheckClick, "check_a", Toggle{true}},
                    Seen{E::Click, "check_a"}, Seen{E::CheckClick, "check_a", Toggle{false}},
                    Seen{E::SelectChanged, "opt_2", Toggle{true}}, Seen{E::Click, "opt_2"}, Seen{E::Click, "opt_2"},
                    Seen{E::SelectChanged, "opt_3", Toggle{true}}, Seen{E::Click, "opt_3"},
                    Seen{E::SelectChanged, "toggle_btn", Toggle{true}}, Seen{E::Click, "toggle_btn"},
                    Seen{E::SelectChanged, "toggle_btn", Toggle{false}}, Seen{E::Click, "toggle_btn"}));
    EXPECT_TRUE(pm().find<Option>("opt_3").isSelected());
    EXPECT_FALSE(pm().find<Option>("opt_2").isSelected());
}

TEST_F(NotificationsTest, TheKeyboardActsLikeTheMouse)
{
    auto* ok = widget<QPushButton>("btn_ok");
    ok->setFocus();
    // A Qt button acts when the space key is released; keyClick sends both the press and the
    // release.
    QTest::keyClick(ok, Qt::Key_Space);
    auto* check = widget<QCheckBox>("check_a");
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_THAT(withoutPointerAndFocus(), ElementsAre(Seen{E::Click, "btn_ok"}, Seen{E::Click, "check_a"},
                                                      Seen{E::CheckClick, "check_a", Toggle{true}}));
}

TEST_F(NotificationsTest, SlidersReportEveryNewValueButNotValuesSetByCode)
{
    auto* slider = widget<QSlider>("slider_a");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    // Sends no notification, yet the value must take hold: the page step of 10 then goes from 50
    // to 60. Had the call been lost, the last report would be 12.
    pm().find<Slider>("slider_a").setValue(50);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_THAT(only(E::ValueChanged), ElementsAre(Seen{E::ValueChanged, "slider_a", SliderValue{1}},
                                                   Seen{E::ValueChanged, "slider_a", SliderValue{2}},
                                                   Seen{E::ValueChanged, "slider_a", SliderValue{60}}));
}

TEST_F(NotificationsTest, EditsReportTypingEnterAndFocus)
{
    auto* edit = widget<QLineEdit>("edit_a");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    // Replaces the typed text without a TextChanged, so the two expected below belong to the two
    // typed characters.
    pm().find<Edit>("edit_a").setText(QStringLiteral("from code"));
    QTest::keyClick(edit, Qt::Key_Return);
    widget<QLineEdit>("edit_b")->setFocus();
    EXPECT_THAT(withoutPointerAndFocus(),
                ElementsAre(Seen{E::TextChanged, "edit_a"}, Seen{E::TextChanged, "edit_a"}, Seen{E::Return, "edit_a"}));
    // Focus changes of other controls are left out by the name prefix. What remains shows the
    // order of a move between edits: the old one loses focus before the new one gains it.
    const std::vector<Seen> focus = [&] {
        std::vector<Seen> f;
        for (const Seen& s : window.seen)
            if ((s.kind == E::SetFocus || s.kind == E::KillFocus) && s.sender.starts_with("edit_"))
                f.push_back(s);
        return f;
    }();
    EXPECT_THAT(focus,
                ElementsAre(Seen{E::SetFocus, "edit_a"}, Seen{E::KillFocus, "edit_a"}, Seen{E::SetFocus, "edit_b"}));
}

TEST_F(NotificationsTest, ATextChangedHandlerCanRewriteTheTextWithoutLoopingBack)
{
    // A digit filter, as the program's edits use it.
    window.onNotify = [](const Notification &n) {
        if (n.kind == E::TextChanged && n.sender == "edit_a") {
            // Wraps the control that sent the notification, so the text is rewritten while its own
            // TextChanged is still being delivered.
            Edit edit(n.control);
            QString digits = edit.text();
            digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            edit.setText(digits);
            // The next typed character goes in at the caret, so it has to stand behind the digits
            // that were kept.
            edit.moveCaretToEnd();
        }
    };
    auto* edit = widget<QLineEdit>("edit_a");
    edit->setFocus();
    // After the third key the text is "12a" and the handler cuts it to "12"; the fourth key makes
    // it "123".
    QTest::keyClicks(edit, QStringLiteral("12a3"));
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    EXPECT_EQ(edit->cursorPosition(), 3);
    // One report for each of the four keys, the rejected letter included. If the handler's setText
    // reported as well, cutting "12a" to "12" would add a fifth.
    EXPECT_EQ(only(E::TextChanged).size(), 4u);
}

TEST_F(NotificationsTest, CombosAndListsReportTheNewAndTheOldItem)
{
    auto list = pm().find<List>("list_a");
    for (const char* row : {"Game", "Work", "Office"})
        list.addLabelRow(QString::fromLatin1(row), 22);
    auto* listWidget = widget<QListWidget>("list_a");
    // An item view takes its mouse events on the viewport, and visualItemRect gives coordinates in
    // that same viewport.
    QTest::mouseClick(listWidget->viewport(), Qt::LeftButton, {}, listWidget->visualItemRect(listWidget->item(2)).center());
    QTest::mouseClick(listWidget->viewport(), Qt::LeftButton, {}, listWidget->visualItemRect(listWidget->item(0)).center());
    QTest::keyClick(listWidget, Qt::Key_Down);

    auto* combo = widget<QComboBox>("combo_a");
    combo->setFocus();
    // The Down key steps through a closed combo without opening its popup. The combo starts at
    // item 0, so the two keys report 1 from 0 and 2 from 1.
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    // ItemChange holds the new row and then the old one. Adding rows selects nothing, so the first
    // click, on row 2, has -1 as its old row; the Down key later moves from row 0 to row 1.
    EXPECT_THAT(only(E::ItemSelect), ElementsAre(Seen{E::ItemSelect, "list_a", ItemChange{2, -1}},
                                                 Seen{E::ItemSelect, "list_a", ItemChange{0, 2}},
                                                 Seen{E::ItemSelect, "list_a", ItemChange{1, 0}},
                                                 Seen{E::ItemSelect, "combo_a", ItemChange{1, 0}},
                                                 Seen{E::ItemSelect, "combo_a", ItemChange{2, 1}}));
    EXPECT_EQ(list.currentIndex(), 1);
}

TEST_F(NotificationsTest, TheColourPaletteReportsWhilePickingAndWhenLetGo)
{
    auto* palette = widget<ColorPaletteWidget>("palette_a");
    QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(palette, Qt::LeftButton, {}, QPoint(1, 1));
    // The expected reports use the colour read back from the control, because a point one pixel
    // inside the corner need not be exactly pure red. Hence also the small tolerances.
    const QColor red = QColor::fromRgba(pm().find<ColorPalette>("palette_a").selectedColor());
    EXPECT_LE(red.hsvHue(), 3) << "the field's top left: red at full saturation";
    // Also rules out grey, whose hue Qt gives as -1 and which would pass the hue check above.
    EXPECT_GE(red.hsvSaturation(), 250);
    EXPECT_EQ(red.alpha(), 255);
    const std::uint32_t colour = red.rgba();
    // Press and release at the same point give two ColorChanged with equal colours, but a single
    // ColorChangedButtonUp.
    EXPECT_THAT(only(E::ColorChanged), ElementsAre(Seen{E::ColorChanged, "palette_a", ColourPick{colour}},
                                                   Seen{E::ColorChanged, "palette_a", ColourPick{colour}}));
    EXPECT_THAT(only(E::ColorChangedButtonUp),
                ElementsAre(Seen{E::ColorChangedButtonUp, "palette_a", ColourPick{colour}}));

    // Drops the reports of the mouse pick, so that the one ColorChangedButtonUp expected next can
    // come only from the key.
    window.seen.clear();
    palette->setFocus();
    QTest::keyClick(palette, Qt::Key_PageDown);
    const std::uint32_t darker = pm().find<ColorPalette>("palette_a").selectedColor();
    EXPECT_LT(QColor::fromRgba(darker).value(), 255);
    EXPECT_THAT(only(E::ColorChangedButtonUp),
                ElementsAre(Seen{E::ColorChangedButtonUp, "palette_a", ColourPick{darker}}));
}

TEST_F(NotificationsTest, ThePointerEnteringAndLeavingAControlIsReported)
{
    auto* ok = widget<QPushButton>("btn_ok");
    auto* cancel = widget<QPushButton>("btn_cancel");
    QTest::mouseMove(ok, ok->rect().center());
    QTest::mouseMove(cancel, cancel->rect().center());
    // The pointer stays on btn_cancel at the end, so no MouseLeave is expected for it. Other
    // widgets may report too and are ignored.
    std::vector<Seen> buttons;
    for (const Seen& s : window.seen)
        if (s.sender == "btn_ok" || s.sender == "btn_cancel")
            buttons.push_back(s);
    EXPECT_THAT(buttons, ElementsAre(Seen{E::MouseEnter, "btn_ok"}, Seen{E::MouseLeave, "btn_ok"},
                                     Seen{E::MouseEnter, "btn_cancel"}));
}

TEST_F(NotificationsTest, VirtualWindowControlsNotifyTheirOwnHandler)
{
    RecordingPump page;
    pm().addVirtualWindow("Test_Page", page);
    click("page_btn");
    click("page_check"); // nested one container deeper
    click("btn_ok");
    // The last field names the virtual window; the empty braces before it stand for a notification
    // without a value.
    EXPECT_THAT(withoutPointerAndFocus(page.seen),
                ElementsAre(Seen{E::Click, "page_btn", {}, "Test_Page"}, Seen{E::Click, "page_check", {}, "Test_Page"},
                            Seen{E::CheckClick, "page_check", Toggle{true}, "Test_Page"}));
    EXPECT_THAT(withoutPointerAndFocus(), ElementsAre(Seen{E::Click, "btn_ok"}));

    // Without its handler the window hears them, marked with the virtual window's name.
    pm().removeVirtualWindow("Test_Page");
    window.seen.clear();
    click("page_btn");
    EXPECT_THAT(withoutPointerAndFocus(), ElementsAre(Seen{E::Click, "page_btn", {}, "Test_Page"}));
    // Still the three from before the removal, so the handler did not hear the last click.
    EXPECT_EQ(withoutPointerAndFocus(page.seen).size(), 3u);
}

TEST_F(NotificationsTest, ControlTimersNotifyUntilKilledAndFollowTheVirtualWindow)
{
    RecordingPump page;
    pm().addVirtualWindow("Test_Page", page);
    Control list = pm().findControl("list_a");
    Control pageButton = pm().findControl("page_btn");
    int fired = 0;
    window.onNotify = [&](const Notification &n) {
        // Only timer ticks are counted, since the kind is tested before the increment. The second
        // tick kills its timer from inside its own notification, by the id it carries.
        if (n.kind == E::Timer && ++fired == 2)
            pm().killTimer(n.control, n.timerId()); // one-shot after two
    };
    pm().setTimer(list, 6, 1);
    pm().setTimer(pageButton, 28, 1);
    // qWaitFor runs the event loop until both timers have ticked, or fails after five seconds. The
    // ticks of page_btn go to page and never raise fired.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired >= 2 && page.seen.size() >= 1; }, 5000));
    pm().killTimers(pageButton);
    // A third timer shows that the event loop ran on while the killed ones stayed quiet.
    int later = 0;
    Control ok = pm().findControl("btn_ok");
    window.onNotify = [&](const Notification &n) {
        if (n.kind == E::Timer && n.sender == "btn_ok")
            ++later;
    };
    // Taken after killTimers and before the event loop runs again, so a late tick of page_btn
    // would show as a difference at the end.
    const std::size_t pageTimers = page.seen.size();
    pm().setTimer(ok, 7, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return later >= 3; }, 5000));
    pm().killAllTimers();

    EXPECT_THAT(only(E::Timer).front(), (Seen{E::Timer, "list_a", TimerTick{6}}));
    for (const Seen &s : only(E::Timer))
        EXPECT_TRUE(s.sender == "btn_ok" || s == (Seen{E::Timer, "list_a", TimerTick{6}})) << s;
    // Exactly two, although the loop ran on for at least three ticks of btn_ok after the kill.
    EXPECT_EQ(std::count(window.seen.begin(), window.seen.end(), Seen{E::Timer, "list_a", TimerTick{6}}), 2);
    EXPECT_EQ(page.seen.size(), pageTimers);
    EXPECT_EQ(page.seen.front(), (Seen{E::Timer, "page_btn", TimerTick{28}, "Test_Page"}));
}

TEST_F(NotificationsTest, AClosedWindowSendsNothing)
{
    window.close(0);
    // Both calls ask for a notification outright: a selection with Notify::Yes and a direct send.
    // The record must be empty as a whole, so closing may not report anything either.
    pm().find<Option>("opt_2").select(Notify::Yes);
    pm().send(widget<QWidget>("btn_ok"), E::Click);
    EXPECT_THAT(window.seen, IsEmpty());
}

} // namespace
} // namespace kestrova::ui::test
