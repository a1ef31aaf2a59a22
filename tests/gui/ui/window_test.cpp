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
    constexpr int kEach = 500;
    // Two senders post at once, so their messages may interleave in any way. Each sends its own
    // type, numbered from 0, so that its order can be checked apart from the other's.
    std::thread listener([&] {
        for (int i = 0; i < kEach; ++i)
            window.post(message::ShowDpiPopup{i});
    });
    std::thread worker([&] {
        for (int i = 0; i < kEach; ++i)
            window.post(message::SetLanguage{i});
    });
    listener.join();
    worker.join();
    // Both threads have ended, but the event loop has not run since, so whatever was posted is
    // still queued.
    EXPECT_THAT(window.messages, IsEmpty()) << "nothing runs on the posting threads";
    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(window.messages.size(), 2u * kEach);
    int nextPopup = 0;
    int nextLanguage = 0;
    for (const SeenMessage& m : window.messages) {
        EXPECT_EQ(m.thread, std::this_thread::get_id());
        // Each type has its own counter, which goes up by one with each message of that type.
        // Popup 0, popup 1, language 0, popup 2 would pass; popup 1 before popup 0 would fail.
        if (const auto* popup = std::get_if<message::ShowDpiPopup>(&m.message))
            EXPECT_EQ(popup->dpiUnits, nextPopup++) << "each sender's messages keep their order";
        else
            EXPECT_EQ(std::get<message::SetLanguage>(m.message).languageId, nextLanguage++);
    }
}

TEST_F(WindowTest, TasksRunOnTheUiThreadBetweenTheMessagesPostedAroundThem)
{
    std::size_t messagesBeforeTask = 0;
    std::thread::id taskThread;
    // Joining the thread at once puts all three requests in the queue before it is emptied. The
    // locals the task refers to are still alive then, because that happens within this test.
    std::thread([&] {
        window.post(message::DeviceTabsUpdate{});
        window.postTask([&] {
            messagesBeforeTask = window.messages.size();
            taskThread = std::this_thread::get_id();
        });
        window.post(message::DeviceConnected{});
    }).join();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[0].message, Message{message::DeviceTabsUpdate{}});
    EXPECT_EQ(window.messages[1].message, Message{message::DeviceConnected{}});
    EXPECT_EQ(messagesBeforeTask, 1u);
    EXPECT_EQ(taskThread, std::this_thread::get_id());
}

TEST_F(WindowTest, TimersSetFromAnotherThreadFireOnTheUiThreadUntilKilled)
{
    std::vector<std::thread::id> firedOn;
    window.onTimerFired = [&](TimerId) { firedOn.push_back(std::this_thread::get_id()); };
    std::thread([&] { window.setTimer(TimerId::Watchdog24G, 1); }).join();
    // Two firings show that the timer repeats. qWaitFor runs the event loop while it waits, for
    // 5000 ms at the longest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.timers.size() >= 2; }, 5000));
    std::thread([&] { window.killTimer(TimerId::Watchdog24G); }).join();
    // The kill was asked for on another thread and may still be queued; it is carried out here,
    // before the firings are counted.
    QCoreApplication::sendPostedEvents();
    const std::size_t afterKill = window.timers.size();

    // A second timer shows the event loop ran on while the first stayed quiet.
    window.setTimer(TimerId::DeferredApply, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.timers.size() >= afterKill + 3; }, 5000));
    window.killTimer(TimerId::DeferredApply);
    // The count splits the record: entries below afterKill belong to the first timer, later ones
    // to the second. With afterKill at 2, a Watchdog24G at index 2 or above fails.
    for (std::size_t i = 0; i < window.timers.size(); ++i)
        EXPECT_EQ(window.timers[i], i < afterKill ? TimerId::Watchdog24G : TimerId::DeferredApply);
    for (const std::thread::id id : firedOn)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(WindowTest, RestartingATimerReplacesIt)
{
    window.onTimerFired = [&](TimerId id) { window.killTimer(id); }; // one-shot, as the program uses them
    window.setTimer(TimerId::DpiPopupClose, 60000);
    // The 1 ms interval has to take over from the 60000 ms one, or the wait below would run out
    // after 5000 ms.
    window.setTimer(TimerId::DpiPopupClose, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.timers.empty(); }, 5000));
    window.setTimer(TimerId::SettingsScroll, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.timers.size() >= 2; }, 5000));
    EXPECT_THAT(window.timers, ElementsAre(TimerId::DpiPopupClose, TimerId::SettingsScroll));
}

// A dialog owned by the fixture's window, which its buttons close with 1 or 0. The base SetUp runs
// first because the dialog needs the created window as its owner.
class ModalTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        dialog.onNotify = [this](const Notification& n) {
            if (n.kind == ControlEvent::Click && n.sender == "btn_ok")
                dialog.close(1);
            else if (n.kind == ControlEvent::Click && n.sender == "btn_cancel")
                dialog.close(0);
        };
        ASSERT_TRUE(dialog.create(&window, WindowStyle::Dialog).ok());
        dialog.centerWindow();
    }
    // Acts once the modal run has started.
    void whenShown(std::function<void()> action)
    {
        // showModal blocks until the dialog closes, so the action has to be queued before that
        // call; the zero timer then fires in the event loop of the modal run. With the dialog's
        // widget as context, it is dropped if that widget is destroyed.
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
    // The result outlives the run. Nothing is queued to close the dialog now, so starting a new
    // run would hang the test.
    EXPECT_EQ(dialog.showModal(), 1) << "a closed dialog answers at once";
}

TEST_F(ModalTest, CancelEscapeAndTheWindowManagersCloseGiveZero)
{
    whenShown([this] { QTest::mouseClick(dialog.widget()->findChild<QPushButton*>("btn_cancel"), Qt::LeftButton); });
    EXPECT_EQ(dialog.showModal(), 0);

    // A closed window keeps its result, so each way of closing gets a window of its own. These two
    // have no onNotify, so the 0 comes from the window itself and not from the fixture's handler.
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
        std::thread([this] { window.post(message::ShowDpiPopup{32}); }).join();
        // Closing is put off by another zero timer, so that the modal loop has a turn to deliver
        // the message. Nothing empties the queue after showModal, so the message must have arrived
        // during the run.
        QTimer::singleShot(0, dialog.widget(), [this] { dialog.close(1); });
    });
    EXPECT_EQ(dialog.showModal(), 1);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].message, Message{message::ShowDpiPopup{32}});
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
    // Hiding does not depend on allowClose, so it works on a window that refuses to close, and
    // bringToFront can show it again.
    window.hide();
    EXPECT_FALSE(window.isVisible());
    window.bringToFront();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowTest, AfterCloseMessagesAndTimersAreDropped)
{
    window.setTimer(TimerId::ChargeAnimation, 1);
    // Still queued when the window closes, so what was posted before the close has to be dropped
    // along with what comes after it.
    window.post(message::DeviceTabsUpdate{});
    window.close(0);
    EXPECT_EQ(window.finalMessages, 1);
    window.close(1);
    EXPECT_EQ(window.finalMessages, 1) << "closing twice is closing once";
    window.post(message::DeviceTabsUpdate{});
    window.setTimer(TimerId::ChargeAnimation, 1);
    // Another window's timer shows the event loop ran long enough for ours to have fired.
    RecordingWindow other(resources);
    // This window is never created or shown, yet its timer has to run; being closed is what
    // silences the first one.
    other.setTimer(TimerId::ChargeAnimation, 1);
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
        doomed->post(message::DeviceTabsUpdate{});
        doomed->setTimer(TimerId::Watchdog24G, 1);
    }).join();
    // The join has made sure that all three requests are in before the window goes. Delivering the
    // message or the timer afterwards would reach a destroyed object.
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
    // The points are relative to the caption: from (5, 5) to (55, 45) is a drag of (50, 40), and
    // the window has to move by the same. By the release the caption has moved along, so the same
    // point lies further on the screen and must not move the window again.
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
    // QRect::center rounds to whole pixels, so one pixel either way is allowed. A width of 200
    // from x 0 has its centre at 99.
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
    // Each press goes on to the next item that can be chosen: configuration, the submenu, then
    // exit.
    QTest::keyClick(menu.menu(), Qt::Key_Down);
    QTest::keyClick(menu.menu(), Qt::Key_Down);
    QTest::keyClick(menu.menu(), Qt::Key_Return);
    EXPECT_FALSE(menu.isOpen());
    // The choice reaches the owner as a posted message, so the queue has to be emptied before it
    // is looked for.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].message, (Message{message::MenuChosen{"exit", "Exit"}}));
}

TEST_F(MenuTest, SubmenuItemsAndTranslatedCaptions)
{
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    ASSERT_TRUE(menu.load(QStringLiteral("menu.xml")).ok());
    const QList<QAction*> actions = menu.menu()->actions();
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.front()->text(), QStringLiteral("Yapılandırma"));
    // findChild searches the submenus as well, so an item inside one can be triggered without
    // opening it.
    QAction* play = menu.menu()->findChild<QAction*>(QStringLiteral("ms_5_play_pause"));
    ASSERT_NE(play, nullptr);
    play->trigger();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].message, (Message{message::MenuChosen{"ms_5_play_pause", "Play or pause"}}));
}

TEST_F(MenuTest, MissingAndBrokenMenusSayWhyAndStayEmpty)
{
    for (const char* file : {"no_menu.xml", "broken_menu.xml", "row.xml"}) {
        const UiStatus status = menu.load(QString::fromLatin1(file));
        EXPECT_FALSE(status.ok()) << file;
        EXPECT_TRUE(status.error().contains(QLatin1String(file))) << status.error().toStdString();
        EXPECT_EQ(menu.visibleItemCount(), 0) << file;
    }
    // No items are left after the failed loads; opening and closing the empty menu just has to do
    // no harm.
    menu.popup(QPoint(10, 10));
    menu.close();
}

TEST_F(WindowTest, TrayClicksReachTheOwnerAsClicks)
{
    TrayIcon tray(window);
    // The offscreen platform has no tray: creating the icon must say so and do no harm.
    EXPECT_EQ(tray.create(QIcon(), QStringLiteral("Kestrova")), TrayIcon::isAvailable());
    // create returns whether there is a tray, but the icon counts as created either way, so its
    // signals can be emitted by hand below.
    EXPECT_TRUE(tray.isCreated());
    QSystemTrayIcon& icon = tray.systemTrayIcon();
    emit icon.activated(QSystemTrayIcon::Trigger);
    emit icon.activated(QSystemTrayIcon::Context);
    // An unknown reason is dropped, so three activations give two messages.
    emit icon.activated(QSystemTrayIcon::Unknown);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[0].message, Message{message::TrayClicked{TrayClick::Left}});
    EXPECT_EQ(window.messages[1].message, Message{message::TrayClicked{TrayClick::Right}});
    tray.remove();
    EXPECT_FALSE(tray.isCreated());
}

} // namespace
} // namespace kestrova::ui::test
