#include <gtest/gtest.h>

#include <thread>

#include "platform/event_loop.h"

namespace kestrova {
namespace {

TEST(EventLoop, DeliversMessagesFromOtherThreadsInOrderOnItsOwnThread)
{
    EventLoop loop;
    std::vector<std::uintptr_t> seen;
    std::thread::id deliveredOn;
    loop.setHandlers(
        [&](unsigned message, std::uintptr_t w, std::intptr_t l) {
            EXPECT_EQ(message, 1290u);
            EXPECT_EQ(l, -static_cast<std::intptr_t>(w));
            seen.push_back(w);
            deliveredOn = std::this_thread::get_id();
        },
        {});
    std::thread sender([&] {
        for (std::uintptr_t i = 0; i < 100; ++i)
            loop.post(1290, i, -static_cast<std::intptr_t>(i));
    });
    sender.join();
    EXPECT_TRUE(loop.runUntil([&] { return seen.size() == 100; }, std::chrono::seconds(10)));
    for (std::uintptr_t i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(EventLoop, TimersRepeatUntilKilled)
{
    EventLoop loop;
    int fired = 0;
    loop.setHandlers({}, [&](unsigned id) {
        EXPECT_EQ(id, 592u);
        if (++fired == 3)
            loop.killTimer(592);
    });
    loop.setTimer(592, 0);
    EXPECT_TRUE(loop.timerActive(592));
    EXPECT_TRUE(loop.runUntil([&] { return fired == 3; }, std::chrono::seconds(10)));
    EXPECT_FALSE(loop.timerActive(592));
    // Nothing is left to run: the loop gives up at once when its limit is zero.
    EXPECT_FALSE(loop.runUntil([&] { return fired > 3; }, std::chrono::milliseconds(0)));
    EXPECT_EQ(fired, 3);
}

TEST(EventLoop, SettingATimerAgainRestartsIt)
{
    EventLoop loop;
    std::vector<unsigned> fired;
    loop.setHandlers({}, [&](unsigned id) {
        fired.push_back(id);
        loop.killTimer(id);
    });
    loop.setTimer(54, 60'000);
    loop.setTimer(55, 0);
    loop.setTimer(54, 0); // restarted: now due at once
    EXPECT_TRUE(loop.runUntil([&] { return fired.size() == 2; }, std::chrono::seconds(10)));
    EXPECT_EQ(fired.size(), 2u);
}

} // namespace
} // namespace kestrova
