// What the user's actions tell the window: the type and sender of every notification, in order,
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

class NotificationsTest : public WindowFixture {
protected:
    // Near the left edge, where radio buttons and check boxes have their indicator.
    void click(const char* name)
    {
        QWidget* w = widget<QWidget>(name);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    // Only the notifications of one type, to look past focus and pointer traffic.
    std::vector<Seen> only(std::string_view type) const
    {
        std::vector<Seen> picked;
        for (const Seen& s : window.seen)
            if (s.type == type)
                picked.push_back(s);
        return picked;
    }
    std::vector<Seen> withoutPointerAndFocus() const { return withoutPointerAndFocus(window.seen); }
    static std::vector<Seen> withoutPointerAndFocus(const std::vector<Seen>& all)
    {
        std::vector<Seen> picked;
        for (const Seen& s : all)
            if (s.type != "setfocus" && s.type != "killfocus" && s.type != "mouseenter" && s.type != "mouseleave")
                picked.push_back(s);
        return picked;
    }
};

TEST_F(NotificationsTest, ButtonsCheckBoxesAndOptionsReportClicksAndNewStates)
{
    click("btn_ok");
    click("check_a");
    click("check_a");
    click("opt_2");
    click("opt_2"); // already selected: a click, no change
    click("opt_3");
    click("toggle_btn");
    click("toggle_btn");
    EXPECT_THAT(withoutPointerAndFocus(),
                ElementsAre(Seen{"click", "btn_ok"}, Seen{"click", "check_a"}, Seen{"checkclick", "check_a", 1},
                            Seen{"click", "check_a"}, Seen{"checkclick", "check_a", 0},
                            Seen{"selectchanged", "opt_2", 1}, Seen{"click", "opt_2"}, Seen{"click", "opt_2"},
                            Seen{"selectchanged", "opt_3", 1}, Seen{"click", "opt_3"},
                            Seen{"selectchanged", "toggle_btn", 1}, Seen{"click", "toggle_btn"},
                            Seen{"selectchanged", "toggle_btn", 0}, Seen{"click", "toggle_btn"}));
    EXPECT_TRUE(pm().find<Option>("opt_3").isSelected());
    EXPECT_FALSE(pm().find<Option>("opt_2").isSelected());
}

TEST_F(NotificationsTest, TheKeyboardActsLikeTheMouse)
{
    auto* ok = widget<QPushButton>("btn_ok");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Space);
    auto* check = widget<QCheckBox>("check_a");
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_THAT(withoutPointerAndFocus(),
                ElementsAre(Seen{"click", "btn_ok"}, Seen{"click", "check_a"}, Seen{"checkclick", "check_a", 1}));
}

TEST_F(NotificationsTest, SlidersReportEveryNewValueButNotValuesSetByCode)
{
    auto* slider = widget<QSlider>("slider_a");
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    pm().find<Slider>("slider_a").setValue(50);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_THAT(only("valuechanged"), ElementsAre(Seen{"valuechanged", "slider_a", 1},
                                                  Seen{"valuechanged", "slider_a", 2},
                                                  Seen{"valuechanged", "slider_a", 60}));
}

TEST_F(NotificationsTest, EditsReportTypingEnterAndFocus)
{
    auto* edit = widget<QLineEdit>("edit_a");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12"));
    pm().find<Edit>("edit_a").setText(QStringLiteral("from code"));
    QTest::keyClick(edit, Qt::Key_Return);
    widget<QLineEdit>("edit_b")->setFocus();
    EXPECT_THAT(withoutPointerAndFocus(),
                ElementsAre(Seen{"textchanged", "edit_a"}, Seen{"textchanged", "edit_a"}, Seen{"return", "edit_a"}));
    const std::vector<Seen> focus = [&] {
        std::vector<Seen> f;
        for (const Seen& s : window.seen)
            if ((s.type == "setfocus" || s.type == "killfocus") && s.sender.starts_with("edit_"))
                f.push_back(s);
        return f;
    }();
    EXPECT_THAT(focus, ElementsAre(Seen{"setfocus", "edit_a"}, Seen{"killfocus", "edit_a"}, Seen{"setfocus", "edit_b"}));
}

TEST_F(NotificationsTest, ATextChangedHandlerCanRewriteTheTextWithoutLoopingBack)
{
    // A digit filter, as the program's edits use it.
    window.onNotify = [](const Notification& n) {
        if (n.is(notify::kTextChanged, "edit_a")) {
            Edit edit(n.control);
            QString digits = edit.text();
            digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            edit.setText(digits);
            edit.moveCaretToEnd();
        }
    };
    auto* edit = widget<QLineEdit>("edit_a");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12a3"));
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_EQ(only("textchanged").size(), 4u);
}

TEST_F(NotificationsTest, CombosAndListsReportTheNewAndTheOldItem)
{
    auto list = pm().find<List>("list_a");
    for (const char* row : {"Game", "Work", "Office"})
        list.addLabelRow(QString::fromLatin1(row), 22);
    auto* listWidget = widget<QListWidget>("list_a");
    QTest::mouseClick(listWidget->viewport(), Qt::LeftButton, {}, listWidget->visualItemRect(listWidget->item(2)).center());
    QTest::mouseClick(listWidget->viewport(), Qt::LeftButton, {}, listWidget->visualItemRect(listWidget->item(0)).center());
    QTest::keyClick(listWidget, Qt::Key_Down);

    auto* combo = widget<QComboBox>("combo_a");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_THAT(only("itemselect"),
                ElementsAre(Seen{"itemselect", "list_a", 2, -1}, Seen{"itemselect", "list_a", 0, 2},
                            Seen{"itemselect", "list_a", 1, 0}, Seen{"itemselect", "combo_a", 1, 0},
                            Seen{"itemselect", "combo_a", 2, 1}));
    EXPECT_EQ(list.currentIndex(), 1);
}

TEST_F(NotificationsTest, TheColourPaletteReportsWhilePickingAndWhenLetGo)
{
    auto* palette = widget<ColorPaletteWidget>("palette_a");
    QTest::mousePress(palette, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(palette, Qt::LeftButton, {}, QPoint(1, 1));
    const QColor red = QColor::fromRgba(pm().find<ColorPalette>("palette_a").selectedColor());
    EXPECT_LE(red.hsvHue(), 3) << "the field's top left: red at full saturation";
    EXPECT_GE(red.hsvSaturation(), 250);
    EXPECT_EQ(red.alpha(), 255);
    const auto colour = static_cast<std::intptr_t>(red.rgba());
    EXPECT_THAT(only("colorchanged"), ElementsAre(Seen{"colorchanged", "palette_a", colour},
                                                  Seen{"colorchanged", "palette_a", colour}));
    EXPECT_THAT(only("colorchangedbuttonup"), ElementsAre(Seen{"colorchangedbuttonup", "palette_a", colour}));

    window.seen.clear();
    palette->setFocus();
    QTest::keyClick(palette, Qt::Key_PageDown);
    const std::uint32_t darker = pm().find<ColorPalette>("palette_a").selectedColor();
    EXPECT_LT(QColor::fromRgba(darker).value(), 255);
    EXPECT_THAT(only("colorchangedbuttonup"),
                ElementsAre(Seen{"colorchangedbuttonup", "palette_a", static_cast<std::intptr_t>(darker)}));
}

TEST_F(NotificationsTest, ThePointerEnteringAndLeavingAControlIsReported)
{
    auto* ok = widget<QPushButton>("btn_ok");
    auto* cancel = widget<QPushButton>("btn_cancel");
    QTest::mouseMove(ok, ok->rect().center());
    QTest::mouseMove(cancel, cancel->rect().center());
    std::vector<Seen> buttons;
    for (const Seen& s : window.seen)
        if (s.sender == "btn_ok" || s.sender == "btn_cancel")
            buttons.push_back(s);
    EXPECT_THAT(buttons, ElementsAre(Seen{"mouseenter", "btn_ok"}, Seen{"mouseleave", "btn_ok"},
                                     Seen{"mouseenter", "btn_cancel"}));
}

TEST_F(NotificationsTest, VirtualWindowControlsNotifyTheirOwnHandler)
{
    RecordingPump page;
    pm().addVirtualWindow("Test_Page", page);
    click("page_btn");
    click("page_check"); // nested one container deeper
    click("btn_ok");
    EXPECT_THAT(withoutPointerAndFocus(page.seen), ElementsAre(Seen{"click", "page_btn", 0, 0, "Test_Page"},
                                       Seen{"click", "page_check", 0, 0, "Test_Page"},
                                       Seen{"checkclick", "page_check", 1, 0, "Test_Page"}));
    EXPECT_THAT(withoutPointerAndFocus(), ElementsAre(Seen{"click", "btn_ok"}));

    // Without its handler the window hears them, marked with the virtual window's name.
    pm().removeVirtualWindow("Test_Page");
    window.seen.clear();
    click("page_btn");
    EXPECT_THAT(withoutPointerAndFocus(), ElementsAre(Seen{"click", "page_btn", 0, 0, "Test_Page"}));
    EXPECT_EQ(withoutPointerAndFocus(page.seen).size(), 3u);
}

TEST_F(NotificationsTest, ControlTimersNotifyUntilKilledAndFollowTheVirtualWindow)
{
    RecordingPump page;
    pm().addVirtualWindow("Test_Page", page);
    Control list = pm().findControl("list_a");
    Control pageButton = pm().findControl("page_btn");
    int fired = 0;
    window.onNotify = [&](const Notification& n) {
        if (n.type == notify::kTimer && ++fired == 2)
            pm().killTimer(n.control, static_cast<unsigned>(n.wParam)); // one-shot after two
    };
    pm().setTimer(list, 6, 1);
    pm().setTimer(pageButton, 28, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired >= 2 && page.seen.size() >= 1; }, 5000));
    pm().killTimers(pageButton);
    // A third timer shows that the event loop ran on while the killed ones stayed quiet.
    int later = 0;
    Control ok = pm().findControl("btn_ok");
    window.onNotify = [&](const Notification& n) {
        if (n.is(notify::kTimer, "btn_ok"))
            ++later;
    };
    const std::size_t pageTimers = page.seen.size();
    pm().setTimer(ok, 7, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return later >= 3; }, 5000));
    pm().killAllTimers();

    EXPECT_THAT(only("timer").front(), (Seen{"timer", "list_a", 6}));
    for (const Seen& s : only("timer"))
        EXPECT_TRUE(s.sender == "btn_ok" || s == (Seen{"timer", "list_a", 6})) << s;
    EXPECT_EQ(std::count(window.seen.begin(), window.seen.end(), Seen{"timer", "list_a", 6}), 2);
    EXPECT_EQ(page.seen.size(), pageTimers);
    EXPECT_EQ(page.seen.front(), (Seen{"timer", "page_btn", 28, 0, "Test_Page"}));
}

TEST_F(NotificationsTest, AClosedWindowSendsNothing)
{
    window.close(0);
    pm().find<Option>("opt_2").select(Notify::Yes);
    pm().send(widget<QWidget>("btn_ok"), notify::kClick);
    EXPECT_THAT(window.seen, IsEmpty());
}

} // namespace
} // namespace kestrova::ui::test
