// The mouse wheel over the device page: it scrolls the page, and turns a slider or a combo box
// only once the user has clicked into it.

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

#include "../device_page/device_page_rig.h"

namespace kestrova::test {
namespace {

// Sends wheel events to a slider and a combo box in the page's scroll area and compares the
// control's value, the scroll position and the selected profile before and after. Both tests take
// the same path: bring the control into view, turn the wheel over it unfocused, click it, then
// turn the wheel again. SetUp finds the column that the helpers scroll and read, so they depend on
// it having succeeded.
class PageWheelTest : public DevicePageFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that call; without the check after
        // it, window would be used regardless.
        DevicePageFixture::SetUp();
        if (HasFatalFailure())
            return;
        // hasFocus() is true only in the active window, and both tests assert it after their
        // click.
        window->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
        column = widget<QScrollArea>("ms_5_ver_setting");
        ASSERT_NE(column, nullptr);
        ASSERT_GT(column->verticalScrollBar()->maximum(), 0) << "the page must be taller than its column";
    }

    // One notch down over the middle of w, as the window system delivers it.
    static void wheelDown(QWidget* w)
    {
        const QPointF local(w->width() / 2.0, w->height() / 2.0);
        // Angle deltas count eighths of a degree: 120 is 15 degrees, one notch, and the minus sign
        // turns it towards the user. If the control ignores the event, Qt passes it on to the
        // parents, which is how the scroll area gets it.
        QWheelEvent wheel(local, w->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized);
        QCoreApplication::sendEvent(w, &wheel);
        settle();
    }

    // Scrolls the column so that w is in view, with room to scroll further down.
    void bringIntoView(QWidget* w)
    {
        // From the top, ensureWidgetVisible scrolls only as far as it must. At the maximum a notch
        // down could not move the page, and the tests would blame the wheel handling.
        column->verticalScrollBar()->setValue(0);
        column->ensureWidgetVisible(w);
        settle();
        ASSERT_LT(column->verticalScrollBar()->value(), column->verticalScrollBar()->maximum());
    }
    int scrolled() const { return column->verticalScrollBar()->value(); }

    QScrollArea* column = nullptr;
};

TEST_F(PageWheelTest, AWheelOverASliderScrollsThePageUntilTheSliderIsClicked)
{
    auto* slider = widget<QSlider>("ms_5_slider_dpi_5");
    ASSERT_NE(slider, nullptr);
    bringIntoView(slider);
    const int value = slider->value();
    const int before = scrolled();

    wheelDown(slider);
    EXPECT_EQ(slider->value(), value) << "the stage's DPI moved under a passing wheel";
    EXPECT_GT(scrolled(), before) << "the page did not scroll";
    // Stage 5 is index 4, and the profile holds the slider's value unconverted.
    EXPECT_EQ(selected().dpiValue[4], value);

    QTest::mouseClick(slider, Qt::LeftButton, {}, slider->rect().center());
    settle();
    ASSERT_TRUE(slider->hasFocus());
    // The click may itself move the slider, so the value to compare with is read again after it.
    const int clicked = slider->value();
    const int scrolledBefore = scrolled();
    wheelDown(slider);
    EXPECT_NE(slider->value(), clicked) << "a slider the user clicked into takes the wheel";
    EXPECT_EQ(scrolled(), scrolledBefore);
}

TEST_F(PageWheelTest, AWheelOverTheLightingComboScrollsThePageUntilTheComboIsClicked)
{
    // The combo must be visible before it can be scrolled to and clicked, so its section is opened
    // first.
    ui::CheckBox(pm().findControl("ms_5_check_light")).setChecked(true, ui::Notify::Yes);
    settle();
    auto* combo = widget<QComboBox>("ms_5_combo_light");
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible());
    bringIntoView(combo);
    const int mode = combo->currentIndex();
    const int before = scrolled();

    wheelDown(combo);
    EXPECT_EQ(combo->currentIndex(), mode) << "the lighting mode changed under a passing wheel";
    EXPECT_GT(scrolled(), before);
    EXPECT_EQ(selected().lightMode, mode);
    EXPECT_EQ([&] { const auto log = recorder->log(); return std::count(log.begin(), log.end(), "set DeferredApply 200"); }(), 0) << "no apply on the way";

    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    settle();
    // The click can open the combo's list. Escape closes it without choosing, so the index is
    // still mode when the last wheel turns.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    settle();
    ASSERT_TRUE(combo->hasFocus());
    wheelDown(combo);
    EXPECT_NE(combo->currentIndex(), mode) << "a combo box the user clicked into takes the wheel";
    // Once focused, the combo's new choice must arrive in the profile as well.
    EXPECT_EQ(selected().lightMode, combo->currentIndex());
}

} // namespace
} // namespace kestrova::test
