// The window as the rest of the program uses it: messages and timers from any thread, modal
// runs and their results, closing, menus and the tray icon.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

#include <thread>

#include "common/messages.h"
#include "ui/menu_wnd.h"
#include "ui/tray_icon.h"
#include "ui_test_support.h"

namespace kestrova::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using WindowTest = WindowFixture;

TEST_F(WindowTest, MessagesPostedFromOtherThreadsArriveOnTheUiThreadInOrder)
{
    constexpr std::uintptr_t kEach = 500;
    auto sender = [&](unsigned message) {
        for (std::uintptr_t i = 0; i < kEach; ++i)
            window.post(message, i, -static_cast<std::intptr_t>(i));
    };
    std::thread listener(sender, UM_SHOW_DPI_POPUP);
    std::thread worker(sender, UM_QUEUE_WORKER_JOB);
    listener.join();
    worker.join();
    EXPECT_THAT(window.messages, IsEmpty()) << "nothing runs on the posting threads";
    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(window.messages.size(), 2 * kEach);
    std::uintptr_t nextPopup = 0;
    std::uintptr_t nextJob = 0;
    for (const SeenMessage& m : window.messages) {
        EXPECT_EQ(m.thread, std::this_thread::get_id());
        EXPECT_EQ(m.lParam, -static_cast<std::intptr_t>(m.wParam));
        std::uintptr_t& next = m.message == UM_SHOW_DPI_POPUP ? nextPopup : nextJob;
        EXPECT_EQ(m.wParam, next++) << "each sender's messages keep their order";
    }
}

TEST_F(WindowTest, TasksRunOnTheUiThreadBetweenTheMessagesPostedAroundThem)
{
    std::size_t messagesBeforeTask = 0;
    std::thread::id taskThread;
    std::thread([&] {
        window.post(UM_DEVICE_TABS_UPDATE);
        window.postTask([&] {
            messagesBeforeTask = window.messages.size();
            taskThread = std::this_thread::get_id();
        });
        window.postMessage(UM_DEVICE_CONNECTED, 1);
    }).join();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[0].message, UM_DEVICE_TABS_UPDATE);
    EXPECT_EQ(window.messages[1].message, UM_DEVICE_CONNECTED);
    EXPECT_EQ(messagesBeforeTask, 1u);
    EXPECT_EQ(taskThread, std::this_thread::get_id());
}

TEST_F(WindowTest, TimersSetFromAnotherThreadFireOnTheUiThreadUntilKilled)
{
    std::vector<std::thread::id> firedOn;
    window.onTimerFired = [&](unsigned) { firedOn.push_back(std::this_thread::get_id()); };
    std::thread([&] { window.setTimer(TIMER_WATCHDOG_24G, 1); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.timers.size() >= 2; }, 5000));
    std::thread([&] { window.killTimer(TIMER_WATCHDOG_24G); }).join();
    QCoreApplication::sendPostedEvents();
    const std::size_t afterKill = window.timers.size();

    // A second timer shows the event loop ran on while the first stayed quiet.
    window.setTimer(TIMER_DEFERRED_APPLY, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.timers.size() >= afterKill + 3; }, 5000));
    window.killTimer(TIMER_DEFERRED_APPLY);
    for (std::size_t i = 0; i < window.timers.size(); ++i)
        EXPECT_EQ(window.timers[i], i < afterKill ? TIMER_WATCHDOG_24G : TIMER_DEFERRED_APPLY);
    for (const std::thread::id id : firedOn)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(WindowTest, RestartingATimerReplacesIt)
{
    window.onTimerFired = [&](unsigned id) { window.killTimer(id); }; // one-shot, as the program uses them
    window.setTimer(TIMER_DPI_POPUP_CLOSE, 60000);
    window.setTimer(TIMER_DPI_POPUP_CLOSE, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.timers.empty(); }, 5000));
    window.setTimer(TIMER_SETTINGS_SCROLL, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.timers.size() >= 2; }, 5000));
    EXPECT_THAT(window.timers, ElementsAre(TIMER_DPI_POPUP_CLOSE, TIMER_SETTINGS_SCROLL));
}

class ModalTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        dialog.onNotify = [this](const Notification& n) {
            if (n.is(notify::kClick, "btn_ok"))
                dialog.close(1);
            else if (n.is(notify::kClick, "btn_cancel"))
                dialog.close(0);
        };
        ASSERT_TRUE(dialog.create(&window, WindowStyle::Dialog).ok());
        dialog.centerWindow();
    }
    // Acts once the modal run has started.
    void whenShown(std::function<void()> action)
    {
        QTimer::singleShot(0, dialog.widget(), [this, action = std::move(action)] {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.widget()->isModal());
            action();
        });
    }
    RecordingWindow dialog{resources};
};

TEST_F(ModalTest, TheResultIsWhatTheDialogClosedWith)
{
    whenShown([this] { QTest::mouseClick(dialog.widget()->findChild<QPushButton*>("btn_ok"), Qt::LeftButton); });
    EXPECT_EQ(dialog.showModal(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.isClosed());
    EXPECT_EQ(dialog.finalMessages, 1);
    EXPECT_EQ(dialog.showModal(), 1) << "a closed dialog answers at once";
}

TEST_F(ModalTest, CancelEscapeAndTheWindowManagersCloseGiveZero)
{
    whenShown([this] { QTest::mouseClick(dialog.widget()->findChild<QPushButton*>("btn_cancel"), Qt::LeftButton); });
    EXPECT_EQ(dialog.showModal(), 0);

    RecordingWindow escaped(resources);
    ASSERT_TRUE(escaped.create(&window, WindowStyle::Dialog).ok());
    QTimer::singleShot(0, escaped.widget(), [&] { QTest::keyClick(escaped.widget(), Qt::Key_Escape); });
    EXPECT_EQ(escaped.showModal(), 0);
    EXPECT_EQ(escaped.finalMessages, 1);

    RecordingWindow closed(resources);
    ASSERT_TRUE(closed.create(&window, WindowStyle::Dialog).ok());
    QTimer::singleShot(0, closed.widget(), [&] { closed.widget()->close(); });
    EXPECT_EQ(closed.showModal(), 0);
}

TEST_F(ModalTest, MessagesKeepFlowingToTheOwnerDuringAModalRun)
{
    whenShown([this] {
        std::thread([this] { window.post(UM_SHOW_DPI_POPUP, 4, 32); }).join();
        QTimer::singleShot(0, dialog.widget(), [this] { dialog.close(1); });
    });
    EXPECT_EQ(dialog.showModal(), 1);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].message, UM_SHOW_DPI_POPUP);
}

TEST_F(ModalTest, ADialogClosedBeforeItsRunReturnsAtOnce)
{
    dialog.close(7);
    EXPECT_EQ(dialog.showModal(), 7);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(WindowTest, AWindowThatRefusesTheCloseStaysAndCanHideItself)
{
    window.allowClose = false;
    window.widget()->close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isClosed());
    EXPECT_EQ(window.finalMessages, 0);
    window.hide();
    EXPECT_FALSE(window.isVisible());
    window.bringToFront();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowTest, AfterCloseMessagesAndTimersAreDropped)
{
    window.setTimer(TIMER_CHARGE_ANIMATION, 1);
    window.post(UM_DEVICE_TABS_UPDATE);
    window.close(0);
    EXPECT_EQ(window.finalMessages, 1);
    window.close(1);
    EXPECT_EQ(window.finalMessages, 1) << "closing twice is closing once";
    window.post(UM_DEVICE_TABS_UPDATE);
    window.setTimer(TIMER_CHARGE_ANIMATION, 1);
    // Another window's timer shows the event loop ran long enough for ours to have fired.
    RecordingWindow other(resources);
    other.setTimer(TIMER_CHARGE_ANIMATION, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.timers.size() >= 3; }, 5000));
    EXPECT_THAT(window.messages, IsEmpty());
    EXPECT_THAT(window.timers, IsEmpty());
}

TEST_F(WindowTest, WhatIsQueuedForADestroyedWindowNeverRuns)
{
    int ran = 0;
    auto doomed = std::make_unique<RecordingWindow>(resources);
    ASSERT_TRUE(doomed->create(nullptr, WindowStyle::Main).ok());
    std::thread([&] {
        doomed->postTask([&] { ++ran; });
        doomed->post(UM_DEVICE_TABS_UPDATE);
        doomed->setTimer(TIMER_WATCHDOG_24G, 1);
    }).join();
    doomed.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, 0);
}

TEST_F(WindowTest, MinimisingAndRestoring)
{
    window.minimize();
    EXPECT_TRUE(window.isMinimized());
    window.restore();
    EXPECT_FALSE(window.isMinimized());
    window.minimize();
    window.bringToFront();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowTest, AFramelessSkinIsMovedByDraggingItsCaption)
{
    EXPECT_TRUE(window.widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    window.move(QPoint(100, 100));
    const QPoint before = window.widget()->frameGeometry().topLeft();
    auto* caption = widget<QWidget>("title_bar");
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(caption, QPoint(55, 45));
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(55, 45));
    EXPECT_EQ(window.widget()->frameGeometry().topLeft(), before + QPoint(50, 40));
}

TEST_F(WindowTest, CentringUsesTheWorkArea)
{
    RecordingWindow popup(resources);
    ASSERT_TRUE(popup.create(nullptr, WindowStyle::TopmostTool).ok());
    popup.setWindowRect(QRect(0, 0, 200, 50));
    popup.centerWindow();
    const QRect area = primaryWorkArea();
    ASSERT_FALSE(area.isEmpty());
    EXPECT_LE(std::abs(popup.widget()->frameGeometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(popup.widget()->frameGeometry().center().y() - area.center().y()), 1);
}

class MenuTest : public WindowFixture {
protected:
    MenuWnd menu{window};
};

TEST_F(MenuTest, TheChosenItemReachesTheOwnerWithItsName)
{
    ASSERT_TRUE(menu.load(QStringLiteral("menu.xml")).ok());
    EXPECT_EQ(menu.visibleItemCount(), 3) << "configuration, the submenu and exit; not the hidden item";
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.menu()));
    EXPECT_TRUE(menu.isOpen());
    // Down to "exit": the hidden item and the separator are skipped.
    QTest::keyClick(menu.menu(), Qt::Key_Down);
    QTest::keyClick(menu.menu(), Qt::Key_Down);
    QTest::keyClick(menu.menu(), Qt::Key_Down);
    QTest::keyClick(menu.menu(), Qt::Key_Return);
    EXPECT_FALSE(menu.isOpen());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].message, UM_MENU_COMMAND);
    EXPECT_EQ(window.messages[0].menuItem, "exit|Exit");
}

TEST_F(MenuTest, SubmenuItemsAndTranslatedCaptions)
{
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    ASSERT_TRUE(menu.load(QStringLiteral("menu.xml")).ok());
    const QList<QAction*> actions = menu.menu()->actions();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.front()->text(), QStringLiteral("Yapılandırma"));
    QAction* play = menu.menu()->findChild<QAction*>(QStringLiteral("ms_5_play_pause"));
    ASSERT_NE(play, nullptr);
    play->trigger();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].menuItem, "ms_5_play_pause|Play or pause");
}

TEST_F(MenuTest, ABareMenuCommandCarriesNoRecord)
{
    window.post(UM_MENU_COMMAND, 0, 0);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(menuCommandFrom(window.messages[0].wParam), nullptr);
    EXPECT_EQ(window.messages[0].menuItem, "");
}

TEST_F(MenuTest, MissingAndBrokenMenusSayWhyAndStayEmpty)
{
    for (const char* file : {"no_menu.xml", "broken_menu.xml", "row.xml"}) {
        const UiStatus status = menu.load(QString::fromLatin1(file));
        EXPECT_FALSE(status.ok()) << file;
        EXPECT_TRUE(status.error().contains(QLatin1String(file))) << status.error().toStdString();
        EXPECT_EQ(menu.visibleItemCount(), 0) << file;
    }
    menu.popup(QPoint(10, 10));
    menu.close();
}

TEST_F(WindowTest, TrayClicksReachTheOwnerAsMouseMessages)
{
    TrayIcon tray(window);
    // The offscreen platform has no tray: creating the icon must say so and do no harm.
    EXPECT_EQ(tray.create(QIcon(), QStringLiteral("Kestrova")), TrayIcon::isAvailable());
    EXPECT_TRUE(tray.isCreated());
    QSystemTrayIcon& icon = tray.systemTrayIcon();
    emit icon.activated(QSystemTrayIcon::Trigger);
    emit icon.activated(QSystemTrayIcon::Context);
    emit icon.activated(QSystemTrayIcon::Unknown);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[0].message, UM_TRAY_NOTIFY);
    EXPECT_EQ(window.messages[0].lParam, kTrayLeftButtonUp);
    EXPECT_EQ(window.messages[1].lParam, kTrayRightButtonUp);
    EXPECT_EQ(window.messages[1].lParam, 0x205);
    tray.remove();
    EXPECT_FALSE(tray.isCreated());
}

} // namespace
} // namespace kestrova::ui::test
