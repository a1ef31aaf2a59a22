// The DPI popup: where it sits, what it shows, and that it closes two seconds after the last
// DPI report, on the owner's virtual timers.

#include <QLabel>

#include <fstream>

#include "page/dpi_msg_window.h"
#include "page_dialogs_support.h"
#include "common/messages.h"
#include "support/temp_dir.h"
#include "unit/page_logic/timer_target.h"

namespace kestrova::test {
namespace {

constexpr std::uintptr_t kDpiReport = 4;

class DpiPopupTest : public PageDialogTest {
protected:
    void SetUp() override
    {
        PageDialogTest::SetUp();
        openOwner();
    }

    void runUntil(long long ms)
    {
        timers.runUntil(ms, [this](unsigned id) {
            if (popup.onTimer(id))
                closedAt.push_back(timers.nowMs);
        });
    }
    QString shownText() const
    {
        const CDPIMsg* window = popup.window();
        const auto* label = window ? child<QLabel>(window->widget(), "dpi_label") : nullptr;
        return label ? label->text() : QString();
    }

    TimerTarget timers;
    DpiPopup popup{resources, timers, [] { return QRect(0, 0, 1920, 1040); }};
    std::vector<long long> closedAt;
};

TEST_F(DpiPopupTest, SitsInTheLowerRightOfTheWorkAreaAboveEverything)
{
    ASSERT_TRUE(popup.show(kDpiReport, 32).ok());
    const CDPIMsg* window = popup.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowRect(), QRect(1710, 980, 200, 50));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->widget()->parentWidget(), nullptr) << "it shows while the program has no main window";
    const Qt::WindowFlags flags = window->widget()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus)) << "it must not take the focus from the user's program";
    EXPECT_EQ(shownText(), QStringLiteral("DPI :1600"));
}

TEST_F(DpiPopupTest, ClosesTwoSecondsAfterTheLastReport)
{
    ASSERT_TRUE(popup.show(kDpiReport, 32).ok());
    const CDPIMsg* first = popup.window();
    EXPECT_TRUE(timers.running(TIMER_DPI_POPUP_CLOSE));
    EXPECT_EQ(timers.timers.at(TIMER_DPI_POPUP_CLOSE).periodMs, 2000u);

    runUntil(1500);
    ASSERT_TRUE(popup.show(kDpiReport, 16).ok());
    EXPECT_EQ(popup.window(), first) << "a later report updates the same popup";
    EXPECT_EQ(shownText(), QStringLiteral("DPI :800"));
    EXPECT_EQ(first->text(), QStringLiteral("DPI :800"));

    runUntil(3499);
    EXPECT_TRUE(closedAt.empty()) << "the second report started the two seconds again";
    EXPECT_NE(popup.window(), nullptr);
    runUntil(5000);
    EXPECT_EQ(closedAt, std::vector<long long>{3500});
    EXPECT_EQ(popup.window(), nullptr);
    EXPECT_FALSE(timers.running(TIMER_DPI_POPUP_CLOSE));

    ASSERT_TRUE(popup.show(kDpiReport, 2).ok());
    ASSERT_NE(popup.window(), nullptr) << "the next report opens a new popup";
    EXPECT_EQ(shownText(), QStringLiteral("DPI :100"));
    runUntil(7000);
    EXPECT_EQ(closedAt, (std::vector<long long>{3500, 7000}));
}

TEST_F(DpiPopupTest, AReportOfAnotherKindShowsTheBarePrefix)
{
    ASSERT_TRUE(popup.show(3, 32).ok());
    EXPECT_EQ(shownText(), QStringLiteral("DPI :"));
}

TEST_F(DpiPopupTest, ClosingItAtExitStopsTheTimer)
{
    ASSERT_TRUE(popup.show(kDpiReport, 32).ok());
    popup.close();
    EXPECT_EQ(popup.window(), nullptr);
    EXPECT_FALSE(timers.running(TIMER_DPI_POPUP_CLOSE));
    EXPECT_FALSE(popup.onTimer(TIMER_DPI_POPUP_CLOSE + 1)) << "another timer is not the popup's";
}

TEST_F(DpiPopupTest, WithoutAWorkAreaOfItsOwnItUsesThePrimaryScreens)
{
    DpiPopup onScreen(resources, timers);
    ASSERT_TRUE(onScreen.show(kDpiReport, 32).ok());
    const QRect area = ui::primaryWorkArea();
    ASSERT_FALSE(area.isEmpty());
    EXPECT_EQ(onScreen.window()->windowRect(),
              QRect(area.x() + area.width() - 210, area.y() + area.height() - 60, 200, 50));
}

TEST(DpiPopupSkin, WithoutItsLabelThePopupShowsNothingAndKeepsTheSkinsPlace)
{
    TempDir dir;
    std::ofstream(dir / "DPImsg.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>DpiMsg</class>
 <widget class="QWidget" name="dpi_msg"><property name="geometry"><rect><x>0</x><y>0</y><width>120</width><height>40</height></rect></property></widget>
</ui>)";
    ui::ResourceManager resources(QString::fromStdString(dir.path().string()));
    CDPIMsg window(resources, QStringLiteral("DPI :1600"), QRect(0, 0, 1920, 1040));
    ASSERT_TRUE(window.create(nullptr, ui::WindowStyle::TopmostTool).ok());
    EXPECT_EQ(window.windowRect().size(), QSize(120, 40));
    EXPECT_NE(window.windowRect().topLeft(), QPoint(1710, 980));
}

TEST(DpiPopupSkin, AMissingSkinIsReportedAndLeavesNoPopupOrTimer)
{
    TempDir dir;
    ui::ResourceManager resources(QString::fromStdString(dir.path().string()));
    TimerTarget timers;
    DpiPopup popup(resources, timers);
    const ui::UiStatus shown = popup.show(kDpiReport, 32);
    EXPECT_FALSE(shown.ok());
    EXPECT_TRUE(shown.error().contains(QStringLiteral("DPImsg.xml"))) << shown.error().toStdString();
    EXPECT_EQ(popup.window(), nullptr);
    EXPECT_FALSE(timers.running(TIMER_DPI_POPUP_CLOSE));
}

} // namespace
} // namespace kestrova::test
