// The DPI popup: where it sits, what it shows, and that it closes two seconds after the last
// DPI report, on the owner's virtual timers.

#include <QLabel>

#include <fstream>

#include "page/dpi_msg_window.h"
#include "page_dialogs_support.h"
#include "common/messages.h"
#include "support/temp_dir.h"
#include "support/recording_target.h"

namespace kestrova::test {
namespace {

// Runs the DPI popup on virtual time, so no test waits for real seconds. The popup starts its
// close timer on the RecordingTarget; runUntil() moves that clock forward, passes fired timers to
// popup.onTimer() and notes when the popup reports that it closed. The work area is fixed at 1920
// by 1040, which makes positions exact on any screen. The DpiPopupSkin tests do without this
// fixture and load skins from a temporary folder.
class DpiPopupTest : public PageDialogTest {
protected:
    void SetUp() override
    {
        PageDialogTest::SetUp();
        openOwner();
    }

    // Takes a point on the virtual clock, not a duration: runUntil(3499) after runUntil(1500)
    // advances by 1999 ms.
    void runUntil(long long ms)
    {
        timers.runUntil(Milliseconds{ms}, [this](TimerId id) {
            // True means that this timer closed the popup. The time noted is when it fired, not
            // the end of the run, so a run to 5000 can record 3500.
            if (popup.onTimer(id))
                closedAt.push_back(timers.clock().now().count());
        });
    }
    // Gives an empty string when there is no popup or no label, so a comparison fails cleanly
    // instead of crashing on a null pointer.
    QString shownText() const
    {
        const CDPIMsg* window = popup.window();
        const auto* label = window ? child<QLabel>(window->widget(), "dpi_label") : nullptr;
        return label ? label->text() : QString();
    }

    RecordingTarget timers;
    // Declared after timers, which it uses, so it is built later and destroyed first.
    DpiPopup popup{resources, timers, [] { return QRect(0, 0, 1920, 1040); }};
    std::vector<long long> closedAt;
};

TEST_F(DpiPopupTest, SitsInTheLowerRightOfTheWorkAreaAboveEverything)
{
    ASSERT_TRUE(popup.show(32).ok());
    const CDPIMsg* window = popup.window();
    ASSERT_NE(window, nullptr);
    // Leaves 10 pixels to the right and below: 1710 + 200 = 1910 of 1920, and 980 + 50 = 1030 of
    // 1040.
    EXPECT_EQ(window->windowRect(), QRect(1710, 980, 200, 50));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->widget()->parentWidget(), nullptr) << "it shows while the program has no main window";
    const Qt::WindowFlags flags = window->widget()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus)) << "it must not take the focus from the user's program";
    EXPECT_EQ(window->widget()->windowType(), Qt::Tool) << "a tool window, which the task bar leaves out";
    // One step of the reported value is 50 DPI: 32 * 50 = 1600.
    EXPECT_EQ(shownText(), QStringLiteral("1600 DPI"));
}

TEST_F(DpiPopupTest, ClosesTwoSecondsAfterTheLastReport)
{
    ASSERT_TRUE(popup.show(32).ok());
    const CDPIMsg* first = popup.window();
    EXPECT_TRUE(timers.running(TimerId::DpiPopupClose));
    EXPECT_EQ(timers.period(TimerId::DpiPopupClose), 2000u);

    runUntil(1500);
    // Comes at 1500 with the first timer still running. The restart moves the close from 2000 to
    // 1500 + 2000 = 3500.
    ASSERT_TRUE(popup.show(16).ok());
    EXPECT_EQ(popup.window(), first) << "a later report updates the same popup";
    EXPECT_EQ(shownText(), QStringLiteral("800 DPI"));
    EXPECT_EQ(first->text(), QStringLiteral("800 DPI"));

    // One millisecond before the new deadline, and well past the old one at 2000.
    runUntil(3499);
    EXPECT_TRUE(closedAt.empty()) << "the second report started the two seconds again";
    EXPECT_NE(popup.window(), nullptr);
    runUntil(5000);
    EXPECT_EQ(closedAt, std::vector<long long>{3500});
    EXPECT_EQ(popup.window(), nullptr);
    EXPECT_FALSE(timers.running(TimerId::DpiPopupClose));

    // The clock stands at 5000, so this popup is due at 7000. The run below ends exactly then, and
    // a timer due at the end still fires.
    ASSERT_TRUE(popup.show(2).ok());
    ASSERT_NE(popup.window(), nullptr) << "the next report opens a new popup";
    EXPECT_EQ(shownText(), QStringLiteral("100 DPI"));
    runUntil(7000);
    EXPECT_EQ(closedAt, (std::vector<long long>{3500, 7000}));
}

TEST_F(DpiPopupTest, TheStageShowsByItsNumberOnItsColourAndFollowsTheNextReport)
{
    struct Case {
        int number;
        Argb colour;
        int value;
        const char* text;
    };
    // 153 * 50 = 7650 and 16 * 50 = 800. The popup is not closed between the cases, so the second
    // one has to replace the number and colour of the first.
    const Case cases[] = {{3, 0xFF0000FF, 153, "7650 DPI"}, {4, 0xFFFFFF00, 16, "800 DPI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(popup.show(c.value, DpiPopupStage{c.number, c.colour}).ok());
        const CDPIMsg* window = popup.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(shownText(), QLatin1String(c.text));
        auto* stage = child<QLabel>(window->widget(), "dpi_stage");
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(stage->isVisible());
        EXPECT_EQ(stage->text(), QString::number(c.number));
        // Renders the label to an image, so the test sees the colour as painted and not merely as
        // stored.
        const QImage picture = stage->grab().toImage();
        // Beside the number, inside the round mark: the stage's colour.
        EXPECT_EQ(picture.pixel(picture.width() / 2 - 8, picture.height() / 2), QRgb(c.colour));
    }
    // The label is still found but must be hidden; a mark left from stage 4 would belong to an
    // earlier report.
    ASSERT_TRUE(popup.show(16).ok());
    EXPECT_FALSE(child<QLabel>(popup.window()->widget(), "dpi_stage")->isVisible()) << "no stage, no mark";
}

TEST_F(DpiPopupTest, ClosingItAtExitStopsTheTimer)
{
    ASSERT_TRUE(popup.show(32).ok());
    popup.close();
    EXPECT_EQ(popup.window(), nullptr);
    EXPECT_FALSE(timers.running(TimerId::DpiPopupClose));
    // Checked with the popup already closed: an id that is not its own must return false.
    EXPECT_FALSE(popup.onTimer(TimerId::Rescan24G)) << "another timer is not the popup's";
}

TEST_F(DpiPopupTest, WithoutAWorkAreaOfItsOwnItUsesThePrimaryScreens)
{
    // Built without the work area function, so the position has to come from the real screen.
    DpiPopup onScreen(resources, timers);
    ASSERT_TRUE(onScreen.show(32).ok());
    const QRect area = ui::primaryWorkArea();
    ASSERT_FALSE(area.isEmpty());
    // The same 10 pixel margins on a real work area, whose origin need not be 0, 0: 200 + 10
    // across and 50 + 10 down.
    EXPECT_EQ(onScreen.window()->windowRect(),
              QRect(area.x() + area.width() - 210, area.y() + area.height() - 60, 200, 50));
}

TEST(DpiPopupSkin, WithoutItsLabelThePopupShowsNothingAndKeepsTheSkinsPlace)
{
    TempDir dir;
    // A skin that loads but holds no dpi_label, in a size unlike the usual 200 by 50.
    std::ofstream(dir / "DPImsg.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>DpiMsg</class>
 <widget class="QWidget" name="dpi_msg"><property name="geometry"><rect><x>0</x><y>0</y><width>120</width><height>40</height></rect></property></widget>
</ui>)";
    ui::ResourceManager resources(QString::fromStdString(dir.path().string()));
    CDPIMsg window(resources, QStringLiteral("1600 DPI"), DpiPopupStage{2, 0xFF00FF00}, QRect(0, 0, 1920, 1040));
    ASSERT_TRUE(window.create(nullptr, ui::WindowStyle::TopmostTool).ok());
    // The skin's 120 by 40 survives, although a text and a stage were given.
    EXPECT_EQ(window.windowRect().size(), QSize(120, 40));
    // 1710, 980 is where the complete popup goes in this work area, so the window was not moved
    // there.
    EXPECT_NE(window.windowRect().topLeft(), QPoint(1710, 980));
}

TEST(DpiPopupSkin, AMissingSkinIsReportedAndLeavesNoPopupOrTimer)
{
    TempDir dir;
    // The folder is empty, so loading the skin has to fail.
    ui::ResourceManager resources(QString::fromStdString(dir.path().string()));
    RecordingTarget timers;
    DpiPopup popup(resources, timers);
    const ui::UiStatus shown = popup.show(32);
    EXPECT_FALSE(shown.ok());
    // The error must name the file that could not be loaded.
    EXPECT_TRUE(shown.error().contains(QStringLiteral("DPImsg.xml"))) << shown.error().toStdString();
    EXPECT_EQ(popup.window(), nullptr);
    // show() must not start the timer when creating the window failed, or it would fire for a
    // popup that does not exist.
    EXPECT_FALSE(timers.running(TimerId::DpiPopupClose));
}

} // namespace
} // namespace kestrova::test
