// The main window's notifications, private messages, timers, tray menu, DPI popup and device
// tab, driven the way the user, the tray and the rest of the program drive them.

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

#include "common/messages.h"
#include "connection/device_events.h"
#include "connection/device_discovery.h"
#include "page/device_page_core.h"
#include "page/device_runtime.h"
#include "page/dpi_msg_window.h"
#include "platform/hidapi/hidraw_access.h"
#include "protocol/device_ids.h"
#include "sim/virtual_clock.h"
#include "support/recording_ports.h"
#include "shell/main_window_rules.h"
#include "shell_test_support.h"
#include "ui/menu_wnd.h"
#include "ui/tray_icon.h"

namespace kestrova::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using MainWindowTest = MainWindowFixture;

// Drives a running main window through its entry points: control notifications with send(),
// messages with post() or handleMessage(), and timers with onTimer(). Results are read from the
// widgets, the settings, CONFIG.ini and the recorders in the fixture, such as the page's command
// and timer lists. A posted message takes effect once settle() has run the events, whereas
// handleMessage() and onTimer() are called directly, so no test waits for a real timer to expire.
// A missing tab stack reads as page -1, which makes a comparison fail instead of dereferencing
// null.
int currentTab(QStackedWidget* tabs) { return tabs ? tabs->currentIndex() : -1; }

TEST_F(MainWindowTest, TitleBarButtonsHideMinimiseAndOpenTheWebSite)
{
    send("exit_btn", ControlEvent::Click);
    // Hidden to the tray where there is one; without a tray the user could not get it back.
    if (program->hasTray())
        EXPECT_FALSE(window->isVisible());
    else
        EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(quits, 0) << "closing the window does not end the program";

    // Brings the window back, so that the minimised state checked next is the work of the second
    // button and not left over from the first.
    window->bringToFront();
    send("min_btn", ControlEvent::Click);
    EXPECT_TRUE(window->isMinimized());
    window->bringToFront();

    // These two buttons are expected to do nothing: the window stays as it is and no page is
    // opened.
    send("skin_btn", ControlEvent::Click);
    send("main_menu_btn", ControlEvent::Click);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_THAT(opened, IsEmpty());

    send("btn_website", ControlEvent::Click);
    // The line is added while the program runs, and the next click must already use it, so the
    // address has to be looked up at the click and not remembered from the start. The temporary
    // stream closes with this statement, so the line is in the file by then.
    std::ofstream(dir / "CONFIG.ini", std::ios::app) << "Website=https://example.org/mouse\n";
    send("btn_website", ControlEvent::Click);
    EXPECT_THAT(opened, ElementsAre(QStringLiteral("https://kestrova.example/"),
                                    QStringLiteral("https://example.org/mouse")));
}

// The tray icon, its theme lookup and its registration with the panel come after the window's
// first paint at start-up, and come all the same; without a window on the screen they do not
// wait.
class StartOrderTest : public MainWindowFixture {
protected:
    // The window must still be unshown when a test begins; otherwise its first paint would be over
    // before a filter could be installed.
    StartOrderTest() { showAtStart = false; }
};

TEST_F(StartOrderTest, TheTrayIconWaitsForTheWindowsFirstPaintAndThenComes)
{
    // An empty value means that no paint was seen, which has to stay distinct from a paint seen
    // while the icon was missing.
    std::optional<bool> trayAtFirstPaint;
    struct PaintWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The callback is taken out before it is called, so it runs for the first paint alone.
            // A later paint, with the tray icon already there, would otherwise overwrite the
            // recorded false with true.
            if (event->type() == QEvent::Paint && painted)
                std::exchange(painted, nullptr)();
            // Returning false passes the event on, so the window still paints itself and can
            // report isPainted().
            return false;
        }
    } paints;
    paints.painted = [&] { trayAtFirstPaint = program->trayIconShown(); };
    window->widget()->installEventFilter(&paints);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isPainted(); }, 5000));
    // The icon is added by work that follows the paint, so the events have to run once more before
    // it is checked.
    settle();
    ASSERT_TRUE(trayAtFirstPaint.has_value());
    EXPECT_FALSE(*trayAtFirstPaint);
    EXPECT_TRUE(program->trayIconShown());
}

TEST_F(StartOrderTest, WithoutAWindowOnTheScreenTheTrayIconDoesNotWait)
{
    // The window is not shown at all here, so an icon tied to the first paint would not appear.
    settle();
    EXPECT_FALSE(window->isPainted());
    EXPECT_TRUE(program->trayIconShown());
}

TEST_F(MainWindowTest, TheWindowManagersCloseKeepsTheProgramRunning)
{
    // QWidget::close() sends the same close event that a window manager's request leads to. The
    // window object has to survive it, hidden or minimised, so that the message below can bring it
    // back.
    window->widget()->close();
    settle();
    EXPECT_FALSE(window->isClosed());
    EXPECT_TRUE(program->hasTray() ? !window->isVisible() : window->isMinimized());
    program->post(message::ShowMainWindow{});
    settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(MainWindowTest, DeviceTabButtonsSelectTheirPages)
{
    auto* tabs = widget<QStackedWidget>("device_tab_switch");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 6);
    // Button n selects page n. Page 0 is left out, as it is the one shown without a device.
    for (const int n : {5, 3, 1}) {
        // The temporary string lives until the end of this statement, so the pointer from c_str()
        // holds during the call.
        send(("option_device_" + std::to_string(n)).c_str(), ControlEvent::SelectChanged, ui::Toggle{true});
        EXPECT_EQ(currentTab(tabs), n);
    }
    // A timer tick travels the same notification path as a click, so it has to be told apart by
    // its event type.
    send("combo_lan", ControlEvent::Timer, ui::TimerTick{7});
    EXPECT_EQ(currentTab(tabs), 1) << "timer notifications change nothing";
}

TEST_F(MainWindowTest, StartupCheckBoxTurnsTheAutostartEntryOnAndOff)
{
    auto* box = widget<QCheckBox>("check_startup");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    box->click();
    // A click has to reach three places: the entry on disk, the line in CONFIG.ini and the
    // settings in memory. The entry is expected below the test's own folder.
    EXPECT_TRUE(std::filesystem::exists(dir / "autostart" / "org.kestrova.Kestrova.desktop"));
    EXPECT_NE(config().find("Startup=1"), std::string::npos) << config();
    EXPECT_EQ(program->settings().autostart, 1);
    box->click();
    EXPECT_FALSE(std::filesystem::exists(dir / "autostart" / "org.kestrova.Kestrova.desktop"));
    EXPECT_NE(config().find("Startup=0"), std::string::npos) << config();
}

TEST_F(MainWindowTest, TheRestoreCheckBoxTurnsTheSettingsChecksOffAndOn)
{
    auto* box = widget<QCheckBox>("check_restore");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "Restore my settings after sleep and reconnect");
    // Fatal, because the settings check is dereferenced from here on. The box starts checked, so
    // the first click turns the checks off and the second turns them on again.
    ASSERT_NE(program->runtime()->settingsCheck(), nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(program->runtime()->settingsCheck()->enabled());
    box->click();
    EXPECT_NE(config().find("RestoreSettings=0"), std::string::npos) << config();
    EXPECT_FALSE(program->settings().restoreSettings);
    EXPECT_FALSE(program->runtime()->settingsCheck()->enabled());
    box->click();
    EXPECT_NE(config().find("RestoreSettings=1"), std::string::npos) << config();
    EXPECT_TRUE(program->runtime()->settingsCheck()->enabled());
}

// Which device changes are the mouse arriving (and so a reason to check its settings).
TEST(MouseArrivalRule, ReceiversTheCableAndTheBluetoothLinkOfTheMouseOnly)
{
    struct Case {
        const char* name;
        DeviceEvent event;
        std::uint16_t vendor;
        std::uint16_t product;
        unsigned bus;
        bool arrival;
    };
    // Ids and bus count together: 0x1D57 with 0xFA60 is an arrival over USB but not over
    // Bluetooth, and 0x045E with 0x0403 is the reverse. Accepted ids on a removal do not count
    // either.
    const Case cases[] = {
        {"2.4 GHz receiver", DeviceEvent::Arrival, 0x1D57, 0xFA60, kBusUsb, true},
        {"cable", DeviceEvent::Arrival, 0x1D57, 0x2403, kBusUsb, true},
        {"Bluetooth", DeviceEvent::Arrival, 0x045E, 0x0403, kBusBluetooth, true},
        {"receiver removed", DeviceEvent::Removal, 0x1D57, 0xFA60, kBusUsb, false},
        {"another vendor", DeviceEvent::Arrival, 0x046D, 0xC52B, kBusUsb, false},
        {"the Bluetooth vendor over USB", DeviceEvent::Arrival, 0x045E, 0x0403, kBusUsb, false},
        {"the receivers' vendor over Bluetooth", DeviceEvent::Arrival, 0x1D57, 0xFA60, kBusBluetooth, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isMouseArrival(DeviceChange{c.event, c.vendor, c.product, c.bus, "", ""}), c.arrival) << c.name;
}

TEST_F(MainWindowTest, MessagesFromTheAboutWindowChangeAndStoreTheSettings)
{
    program->post(message::SetAutostart{true});
    settle();
    EXPECT_EQ(program->settings().autostart, 1);
    // The change arrives as a message, not through this box, so the box has to be brought in line
    // with it.
    EXPECT_TRUE(widget<QCheckBox>("check_startup")->isChecked());

    program->post(message::SetAutostart{false});
    settle();
    EXPECT_EQ(program->settings().autostart, 0);
    EXPECT_FALSE(widget<QCheckBox>("check_startup")->isChecked());
}

TEST_F(MainWindowTest, TrayClicksShowTheWindowAndOpenAFreshMenu)
{
    window->hide();
    program->handleMessage(message::TrayClicked{TrayClick::Left});
    EXPECT_TRUE(window->isVisible());

    program->handleMessage(message::TrayClicked{TrayClick::Right});
    ui::MenuWnd* first = program->trayMenu();
    ASSERT_NE(first, nullptr);
    QStringList items;
    // Separators carry no command and are skipped. The object name is listed beside the text
    // because the name stays the same in every language while the text is translated.
    for (const QAction* action : first->menu()->actions())
        if (!action->isSeparator())
            items << action->objectName() + '=' + action->text();
    EXPECT_EQ(items, QStringList({QStringLiteral("configuration=Configuration"),
                                  QStringLiteral("battery_history=Battery history"), QStringLiteral("exit=Exit")}));
    QMenu* firstMenu = first->menu();
    // A QPointer turns null when its object is destroyed, which proves the old menu is gone and
    // not merely hidden. Comparing addresses would prove less, since a new menu may be given the
    // old one's memory.
    QPointer<QMenu> watch(firstMenu);
    program->handleMessage(message::TrayClicked{TrayClick::Right});
    EXPECT_TRUE(watch.isNull()) << "a right click replaces the open menu";
    EXPECT_NE(program->trayMenu(), nullptr);

    // Hidden first, so that a click which wrongly showed the window would be noticed.
    window->hide();
    program->handleMessage(message::TrayClicked{TrayClick::LeftDouble});
    program->handleMessage(message::TrayClicked{TrayClick::Middle});
    EXPECT_FALSE(window->isVisible()) << "other clicks do nothing";
}

TEST_F(MainWindowTest, MenuCommandsShowTheWindowEndTheProgramOrGoToThePage)
{
    window->hide();
    // Capitals are accepted for this command; exit, by contrast, has to match exactly, as the rule
    // test below shows with EXIT.
    program->post(message::MenuChosen{"CONFIGURATION", {}});
    settle();
    EXPECT_TRUE(window->isVisible());

    for (const char* name : {"ms", "ms_5", "ms_5_copy", "m", "mx_5", "ms-5", "configure"})
        program->post(message::MenuChosen{name, {}});
    settle();
    // The page receives the matching names in the order they were posted. The others, mx_5, ms-5
    // and configure, are dropped without reaching the page or ending the program.
    EXPECT_THAT(page.menuCommands, ElementsAre("ms", "ms_5", "ms_5_copy", "m"));
    EXPECT_EQ(quits, 0);

    program->post(message::MenuChosen{"exit", {}});
    settle();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST(MenuCommandRule, NamesAgreeingWithThePagePrefixOverTheShorterLength)
{
    struct Case {
        const char* name;
        MenuCommandTarget target;
    };
    // A name is compared with the page prefix over the shorter of the two lengths. So m agrees
    // over its single character and ms_5_copy over the prefix, while ms_4 differs in the fourth
    // character and Ms_5 in the first, because case matters here.
    const Case cases[] = {
        {"configuration", MenuCommandTarget::ShowWindow}, {"Configuration", MenuCommandTarget::ShowWindow},
        {"exit", MenuCommandTarget::Exit},                {"EXIT", MenuCommandTarget::Ignored},
        {"m", MenuCommandTarget::Page},                   {"ms", MenuCommandTarget::Page},
        {"ms_5", MenuCommandTarget::Page},                {"ms_5_select_macro", MenuCommandTarget::Page},
        {"ms_4", MenuCommandTarget::Ignored},             {"Ms_5", MenuCommandTarget::Ignored},
        {"xs_5_copy", MenuCommandTarget::Ignored},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuCommandTarget(c.name), c.target) << c.name;
}

TEST_F(MainWindowTest, AMouseThatConnectedChangesNothingShown)
{
    // With the window hidden, a message that showed it would be noticed. Settings and file are
    // captured beforehand, so the comparison covers the stored state as a whole.
    window->hide();
    const UserSettings before = program->settings();
    const std::string configBefore = config();
    program->handleMessage(message::DeviceConnected{});
    settle();
    EXPECT_FALSE(window->isVisible()) << "it does not show the window";
    EXPECT_EQ(program->trayMenu(), nullptr);
    EXPECT_EQ(program->dpiPopup(), nullptr);
    EXPECT_TRUE(page.menuCommands.empty());
    EXPECT_TRUE(page.timers.empty());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(program->settings(), before);
    EXPECT_EQ(config(), configBefore);
}

TEST_F(MainWindowTest, PageTimersTheProtocolSideLeavesGoToThePage)
{
    // Thirteen timers are fired and two reach the page. The rest are fired with no mouse connected
    // and no popup open, so their handlers have to cope with finding nothing to do.
    for (const TimerId id : {TimerId::CableArrival, TimerId::Watchdog24G, TimerId::DeferredApply,
                             TimerId::SettingsScroll, TimerId::ChargeAnimation, TimerId::Watchdog4kA,
                             TimerId::Watchdog4kB, TimerId::BleSubscribe, TimerId::SettingsCheck,
                             TimerId::StartSettled, TimerId::DpiPopupClose, TimerId::Rescan24G, TimerId::Rescan4k})
        program->onTimer(id);
    EXPECT_THAT(page.timers, ElementsAre(TimerId::DeferredApply, TimerId::SettingsScroll));
}

TEST_F(MainWindowTest, DpiReportsShowOnePopupWithTheValueUntilItsTimerEnds)
{
    // The message carries the value in steps of 50 DPI: 16 gives 800, 32 gives 1600 and 2 gives
    // 100.
    program->post(message::ShowDpiPopup{16});
    settle();
    CDPIMsg* popup = program->dpiPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    auto* label = popup->widget()->findChild<QLabel*>(QStringLiteral("dpi_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("800 DPI"));

    program->post(message::ShowDpiPopup{32});
    settle();
    // The same address means that the label found above is still the one on show, so it can be
    // read again.
    EXPECT_EQ(program->dpiPopup(), popup) << "a later report updates the same popup";
    EXPECT_EQ(label->text(), QStringLiteral("1600 DPI"));

    // The timer's end is called directly instead of being waited for. It drops the popup, so the
    // popup and label pointers from above must not be used after this line.
    program->onTimer(TimerId::DpiPopupClose);
    EXPECT_EQ(program->dpiPopup(), nullptr);
    program->post(message::ShowDpiPopup{2});
    settle();
    ASSERT_NE(program->dpiPopup(), nullptr) << "the next report opens a new one";
    EXPECT_EQ(program->dpiPopup()->text(), QStringLiteral("100 DPI"));
}

TEST_F(MainWindowTest, WithoutADeviceTheNoDevicePageShowsAndTheMouseTabIsHidden)
{
    EXPECT_EQ(currentTab(widget<QStackedWidget>("device_tab_switch")), 0);
    EXPECT_TRUE(widget<QPushButton>("option_device_5")->isHidden());
    EXPECT_TRUE(widget<QWidget>("no_device_access")->isHidden()) << "the virtual mouse never lacks permissions";
    const QString hint = widget<QLabel>("no_device_hint")->text();
    EXPECT_TRUE(hint.contains(QStringLiteral("receiver"))) << hint.toStdString();
}

// A receiver's node that refuses opening, through the hardware's own check: the page gives the
// one line with the fix instead of asking the user to plug the mouse in.
class NoAccessWindowTest : public MainWindowFixture {
protected:
    NoAccessWindowTest()
    {
        // The two entries share one path and differ in a single number, as one node can be listed
        // more than once. The page is expected to show the failure text for that node once, not
        // twice.
        hid.devices = {{"/dev/hidraw5", 0x1D57, 0xFA60, 0xFF00, 1, 0, "usb1/1-2"},
                       {"/dev/hidraw5", 0x1D57, 0xFA60, 0x000C, 1, 0, "usb1/1-2"}};
        // The opener passed in answers EACCES for whatever path it gets, so the outcome depends
        // neither on the machine nor on the rights of the user running the test.
        accessCheck = [this] { return nodeAccessProblems(hid, kMouseVendorId, kMouseProductIds, [](const std::string&) { return EACCES; }); };
    }
    // The order matters: members are constructed as declared, the log takes the clock and the
    // device list takes the log.
    VirtualClock clock;
    CallLog log{clock};
    RecordingHid hid{log};
};

TEST_F(NoAccessWindowTest, ThePageShowsThePermissionLineInsteadOfNoDevice)
{
    EXPECT_FALSE(widget<QWidget>("no_device_access")->isHidden());
    EXPECT_TRUE(widget<QWidget>("no_device_hint")->isHidden());
    // The expected text comes from the program's own function, so this test checks where the text
    // appears and leaves its wording to that function.
    EXPECT_EQ(widget<QLabel>("no_device_access_details")->text().toStdString(),
              hidrawOpenFailureText("/dev/hidraw5", EACCES, udevRuleSource()));
    // A screen reader hears the fix, not the heading's name a second time.
    EXPECT_EQ(widget<QLabel>("no_device_access_details")->accessibleDescription().toStdString(),
              hidrawOpenFailureText("/dev/hidraw5", EACCES, udevRuleSource()));
}

class CableWindowTest : public MainWindowFixture {
protected:
    CableWindowTest() : MainWindowFixture({Link::Cable}) {}
};

TEST_F(CableWindowTest, TheMouseTabFollowsTheConnectionAsItComesAndGoes)
{
    auto* tabs = widget<QStackedWidget>("device_tab_switch");
    auto* mouseTab = widget<QPushButton>("option_device_5");
    ASSERT_NE(mouseTab, nullptr);
    // A cable present at the start is opened without the arrival timer that a later plug-in goes
    // through.
    EXPECT_EQ(currentTab(tabs), 5) << "the cable opened at start";
    EXPECT_FALSE(mouseTab->isHidden());
    EXPECT_TRUE(mouseTab->isChecked());
    EXPECT_FALSE(widget<QLabel>("ms_5_wired")->isHidden());

    // Unplugging has to undo the whole state: page 0 returns, and the tab button is both hidden
    // and unchecked, so that it does not come back already selected.
    EXPECT_EQ(sim("unplug cable"), "ok");
    settle();
    EXPECT_EQ(currentTab(tabs), 0);
    EXPECT_TRUE(mouseTab->isHidden());
    EXPECT_FALSE(mouseTab->isChecked());
    EXPECT_TRUE(widget<QLabel>("ms_5_wired")->isHidden());

    EXPECT_EQ(sim("plug cable"), "ok");
    settle();
    // Plugging in just marks the arrival as pending, and page 0 stays up. The tab appears once the
    // CableArrival timer runs, which the test triggers by hand below.
    EXPECT_TRUE(program->runtime()->page().cableArrivalPending()) << "the cable is opened after its settle time";
    EXPECT_EQ(currentTab(tabs), 0);
    program->onTimer(TimerId::CableArrival);
    settle();
    EXPECT_EQ(currentTab(tabs), 5);
    EXPECT_FALSE(mouseTab->isHidden());
    EXPECT_TRUE(mouseTab->isChecked());
}

TEST_F(CableWindowTest, QueuedApplyJobsReachTheMouse)
{
    // The profile store is shared with the runtime's worker, so the edit is made while holding its
    // lock.
    program->runtime()->profiles().withLock([](ProfileStore& store, ProfileConfig&) {
        store.selectedRecord().dpiValue[0] = 20;
    });
    program->post(message::QueueWorkerJob{WorkerJob::Apply});
    // First settle() delivers the message that queues the job, then waitUntilIdle() waits for the
    // job to finish. In the other order, the runtime could be idle because it had not been given
    // the job yet.
    settle();
    program->runtime()->waitUntilIdle();
    // The stored value 20 counts steps of 50, hence 1000 DPI in the simulated mouse.
    EXPECT_EQ(backend->simulation()->mouse().state().stages[0].dpi, 1000);
}

TEST_F(CableWindowTest, ShutdownEndsTheRuntimeAndLeavesLaterMessagesHarmless)
{
    // Shutdown may be asked for twice. The second call must do nothing, which shows in the hook's
    // list holding one removal of each kind, with the mouse hook first.
    program->shutdown();
    program->shutdown();
    // The input hook is let go once, before anything else could still receive its events.
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"removemousehook", "removehook"}));
    // Messages and timers can still be under way when the runtime ends, so these entry points must
    // accept them without a page or a worker behind them.
    program->handleMessage(message::DeviceTabsUpdate{});
    program->handleMessage(message::QueueWorkerJob{WorkerJob::Apply});
    program->onTimer(TimerId::Rescan24G);
    EXPECT_EQ(sim("unplug cable"), "ok") << "the cable no longer reaches a page that is gone";
    settle();
}

} // namespace
} // namespace kestrova::test
