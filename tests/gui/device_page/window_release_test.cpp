// The window in the tray: let go once it has been hidden for a while, built again when the user
// asks for it, looking as it was left; meanwhile the runtime follows the mouse without it. The
// wait is the runtime's timer, fired by the test.

#include <QAbstractButton>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include "device_page_rig.h"
#include "profiles/profile_defaults.h"
#include "shell/battery_window.h"
#include "support/disk_store_files.h"
#include "ui/menu_wnd.h"
#include "ui/tray_icon.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

class WindowReleaseTest : public DevicePageFixture {
protected:
    // Two profiles, the first selected.
    void prepareData() override
    {
        ProfileStore store(test::diskFiles(), ProfileStore::filePathIn(test::diskFiles(), dir.path()));
        store.load(resources);
        store.appendProfile(defaultProfile(u"Game"));
        ASSERT_TRUE(store.save());
    }
    void SetUp() override
    {
        trayShown = true;
        DevicePageFixture::SetUp();
    }
    bool checked(const char* name) { return ui::CheckBox(pm().findControl(name)).isChecked(); }
    QScrollBar* settingsScroll() { return widget<QScrollArea>("ms_5_ver_setting")->verticalScrollBar(); }
    // The window's close button, then the wait in the tray.
    void closeAndWait()
    {
        send("exit_btn", ControlEvent::Click);
        ASSERT_FALSE(window->isVisible()) << "closed to the tray";
        program->onTimer(TimerId::ReleaseWindow);
        settle();
    }
    // The tray icon's click builds the window again.
    void clickTrayIcon()
    {
        program->handleMessage(message::TrayClicked{TrayClick::Left});
        window = program->window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
        settle();
    }
};

TEST_F(WindowReleaseTest, TheWindowComesBackAsTheUserLeftItAndNothingSetIsLost)
{
    send("ms_5_list_profile", ControlEvent::ItemSelect, ui::ItemChange{1});
    idle();
    // Two lower sections opened, an upper one closed, the column scrolled part of the way.
    ui::CheckBox(pm().findControl("ms_5_check_power_setting")).setChecked(true, ui::Notify::Yes);
    ui::CheckBox(pm().findControl("ms_5_check_lift_of_distance")).setChecked(true, ui::Notify::Yes);
    ui::CheckBox(pm().findControl("ms_5_check_dpi")).setChecked(false, ui::Notify::Yes);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_GT(settingsScroll()->maximum(), 20) << "the opened sections make the column scroll";
    const int scrolled = settingsScroll()->maximum() / 2;
    settingsScroll()->setValue(scrolled);
    // A slider moved just before the close: its apply waits for the end of the burst.
    widget<QSlider>("ms_5_slider_breathspeed")->setValue(2);
    const bool dpiOpen = checked("ms_5_check_dpi");
    ASSERT_FALSE(dpiOpen);

    closeAndWait();
    ASSERT_EQ(program->window(), nullptr) << "let go after the wait";
    idle();
    EXPECT_EQ(mouse().lighting.speed, 9 - 2) << "the edit waiting for its apply was sent as the window went";

    // Without a window the runtime still follows the mouse.
    EXPECT_EQ(sim("battery 40"), "ok");
    backend->simulation()->clock().advance(2100ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->mouseStatus().level == 40; }, 5000));
    settle();
    EXPECT_TRUE(program->trayToolTip().contains(QStringLiteral("Battery: 40 %"))) << program->trayToolTip().toStdString();

    clickTrayIcon();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ui::List(pm().findControl("ms_5_list_profile")).currentIndex(), 1);
    EXPECT_EQ(selected().breathSpeed, 2);
    EXPECT_EQ(widget<QSlider>("ms_5_slider_breathspeed")->value(), 2);
    for (const char* header : {"ms_5_check_power_setting", "ms_5_check_lift_of_distance"})
        EXPECT_TRUE(checked(header)) << header;
    EXPECT_FALSE(checked("ms_5_check_dpi"));
    EXPECT_TRUE(shown("ms_5_ver_power_setting"));
    EXPECT_TRUE(shown("ms_5_hor_lift_of_distance"));
    EXPECT_FALSE(shown("ms_5_ver_dpi"));
    EXPECT_EQ(settingsScroll()->value(), scrolled);
    EXPECT_EQ(text("ms_5_label_power"), QStringLiteral("40%")) << "what the runtime showed meanwhile";
    EXPECT_TRUE(shown("option_device_5")) << "the mouse's tab, as the connection left it";

    // The window built again is the program's: its edits reach the mouse.
    widget<QSlider>("ms_5_slider_breathspeed")->setValue(5);
    program->onTimer(TimerId::DeferredApply);
    idle();
    EXPECT_EQ(mouse().lighting.speed, 9 - 5);
    EXPECT_EQ(backend->simulation()->mouse().refusedCount(), 0);
}

// Its place and its maximised state come back with it.
TEST_F(WindowReleaseTest, TheWindowBuiltAgainStandsWhereItWasLeft)
{
    const QSize least = window->widget()->minimumSize();
    const QRect left(0, 0, least.width(), least.height()); // not where a first start centres it
    window->widget()->setGeometry(left);
    settle();
    closeAndWait();
    ASSERT_EQ(program->window(), nullptr);
    clickTrayIcon();
    EXPECT_EQ(window->widget()->geometry(), left);
    EXPECT_FALSE(window->isMaximized());

    window->toggleMaximized();
    settle();
    closeAndWait();
    ASSERT_EQ(program->window(), nullptr);
    clickTrayIcon();
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(WindowReleaseTest, AWindowShownAgainOrInUseIsKept)
{
    // Shown again before the wait ended.
    send("exit_btn", ControlEvent::Click);
    clickTrayIcon();
    CMainWnd* const first = window;
    program->onTimer(TimerId::ReleaseWindow);
    EXPECT_EQ(program->window(), first);

    // Hidden with the assignment menu still open: kept, and tried again after the same wait.
    page = program->devicePage();
    page->openButtonMenu(0);
    ASSERT_NE(page->buttonMenu(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->buttonMenu()->isOpen(); }, 2000));
    closeAndWait();
    EXPECT_EQ(program->window(), first);
    page->buttonMenu()->close();
    program->onTimer(TimerId::ReleaseWindow);
    EXPECT_EQ(program->window(), nullptr);
}

// The Battery view and the tray menu go with the window once closed, not while open; the view
// comes back where it stood, showing the range it showed.
TEST_F(WindowReleaseTest, TheBatteryViewAndTheTrayMenuClosedGoWithTheWindow)
{
    program->post(message::MenuChosen{"battery_history", "Battery history"});
    settle();
    ASSERT_NE(program->batteryView(), nullptr);
    QWidget* view = program->batteryView()->widget();
    view->findChild<QAbstractButton*>(QLatin1String("battery_range_week"))->click();
    const QRect moved = view->geometry().translated(40, 30);
    view->setGeometry(moved);
    settle();
    closeAndWait();
    ASSERT_EQ(program->window(), nullptr);
    ASSERT_NE(program->batteryView(), nullptr) << "open, it stays";
    EXPECT_TRUE(program->batteryView()->isVisible());

    clickTrayIcon();
    program->batteryView()->hide();
    program->handleMessage(message::TrayClicked{TrayClick::Right});
    settle();
    ASSERT_NE(program->trayMenu(), nullptr);
    program->trayMenu()->close();
    closeAndWait();
    EXPECT_EQ(program->batteryView(), nullptr);
    EXPECT_EQ(program->trayMenu(), nullptr);

    program->post(message::MenuChosen{"battery_history", "Battery history"});
    settle();
    ASSERT_NE(program->batteryView(), nullptr);
    view = program->batteryView()->widget();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), moved);
    EXPECT_EQ(program->batteryView()->range(), PlotRange::Week);
    EXPECT_TRUE(view->findChild<QAbstractButton*>(QLatin1String("battery_range_week"))->isChecked());
}

// Started in the tray (at login), the program builds no window; the release after the same
// wait finds none to let go, and the tray icon's click builds it, showing the mouse.
TEST(WindowReleaseAfterATrayStart, TheFirstClickAfterTheWaitBuildsTheWindow)
{
    TempDir dir;
    ui::ResourceManager resources{skinFolder()};
    ShellSettings settings{SettingsFile(dir / "CONFIG.ini"), AutostartEntry(dir / "autostart.desktop", "/opt/kestrova")};
    const std::unique_ptr<DeviceBackend> backend =
        DeviceBackend::simulated({Link::Cable}, SimTiming::Virtual, DeviceBackend::ControlSocket::None);
    ProgramParts parts{settings, *backend, dir.path(), "en_US.UTF-8", "", [] {}, [](const QString&) {}};
    parts.transportClock = &backend->simulation()->clock();
    parts.trayAvailable = [] { return true; };
    ProgramRuntime program(resources, std::move(parts));
    ASSERT_TRUE(program.start(false).ok());
    program.startInTray();
    settle();
    ASSERT_EQ(program.window(), nullptr);

    program.onTimer(TimerId::ReleaseWindow);
    settle();
    program.handleMessage(message::TrayClicked{TrayClick::Left});
    ASSERT_NE(program.window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window()->widget()));
    settle();
    EXPECT_FALSE(program.window()->widget()->findChild<QWidget*>(QStringLiteral("option_device_5"))->isHidden())
        << "the mouse's tab";
    program.shutdown();
}

// Without a tray the window is minimised, never let go: there would be no way back to it.
TEST_F(DevicePageFixture, WithoutATrayTheWindowIsMinimisedAndKept)
{
    send("exit_btn", ControlEvent::Click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }, 2000));
    program->onTimer(TimerId::ReleaseWindow);
    EXPECT_EQ(program->window(), window);
}

} // namespace
} // namespace kestrova::test
