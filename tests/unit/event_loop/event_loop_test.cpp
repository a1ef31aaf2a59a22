#include <gtest/gtest.h>

#include <thread>

#include "platform/event_loop.h"

namespace kestrova {
namespace {

TEST(EventLoop, DeliversMessagesFromOtherThreadsInOrderOnItsOwnThread)
{
    EventLoop loop;
    std::vector<int> seen;
    std::thread::id deliveredOn;
    loop.setHandlers(
        [&](const Message& message) {
            const auto* popup = std::get_if<message::ShowDpiPopup>(&message);
            ASSERT_NE(popup, nullptr);
            seen.push_back(popup->dpiUnits);
            deliveredOn = std::this_thread::get_id();
        },
        {});
    std::thread sender([&] {
        for (int i = 0; i < 100; ++i)
            loop.post(message::ShowDpiPopup{i});
    });
    sender.join();
    EXPECT_TRUE(loop.runUntil([&] { return seen.size() == 100; }, std::chrono::seconds(10)));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(EventLoop, TimersRepeatUntilKilled)
{
    EventLoop loop;
    int fired = 0;
    loop.setHandlers({}, [&](TimerId id) {
        EXPECT_EQ(id, TimerId::Watchdog24G);
        if (++fired == 3)
            loop.killTimer(TimerId::Watchdog24G);
    });
    loop.setTimer(TimerId::Watchdog24G, 0);
    EXPECT_TRUE(loop.timerActive(TimerId::Watchdog24G));
    EXPECT_TRUE(loop.runUntil([&] { return fired == 3; }, std::chrono::seconds(10)));
    EXPECT_FALSE(loop.timerActive(TimerId::Watchdog24G));
    // Nothing is left to run: the loop gives up at once when its limit is zero.
    EXPECT_FALSE(loop.runUntil([&] { return fired > 3; }, std::chrono::milliseconds(0)));
    EXPECT_EQ(fired, 3);
}

TEST(EventLoop, SettingATimerAgainRestartsIt)
{
    EventLoop loop;
    std::vector<TimerId> fired;
    loop.setHandlers({}, [&](TimerId id) {
        fired.push_back(id);
        loop.killTimer(id);
    });
    loop.setTimer(TimerId::Rescan24G, 60'000);
    loop.setTimer(TimerId::Rescan4k, 0);
    loop.setTimer(TimerId::Rescan24G, 0); // restarted: now due at once
    EXPECT_TRUE(loop.runUntil([&] { return fired.size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(fired.size(), 2u);
}

} // namespace
} // namespace kestrova
