// Real-time mode: a read that has to wait waits for the report itself and leaves the mouse's
// clock alone, so that only the pump moves it and it never runs ahead of real time.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <future>

#include "sim/simulated_devices.h"
#include "support/sim_paths.h"

namespace kestrova::test {
namespace {

using std::chrono::steady_clock;

class RealTimeReads : public ::testing::Test {
protected:
    RealTimeReads()
    {
        hid.setWaiting(SimWaiting::RealTime);
        // Long enough that a read that is not woken fails the elapsed-time checks below.
        hid.setBlockingReadLimit(kLimit);
        input = hid.openPath(inputPath(mouse, mouse.addReceiver(Link::Receiver24)));
    }

    // A blocking read on another thread, as a listener does it; the time it took in real time.
    std::future<std::pair<int, Milliseconds>> readInBackground()
    {
        return std::async(std::launch::async, [this] {
            const auto start = steady_clock::now();
            const int n = hid.read(input, buffer);
            return std::pair{n, std::chrono::duration_cast<Milliseconds>(steady_clock::now() - start)};
        });
    }

    static constexpr Milliseconds kLimit{10000};
    VirtualClock clock;
    VirtualMouse mouse{clock};
    SimHidApi hid{mouse, clock};
    HidHandle input = 0;
    std::array<std::uint8_t, 64> buffer{};
};

TEST_F(RealTimeReads, AWaitingReadIsWokenByTheReportAndLeavesTheClockAlone)
{
    ASSERT_NE(input, 0u);
    auto reading = readInBackground();
    mouse.pressDpiButton();
    const auto [n, took] = reading.get();

    const auto wanted = statusInputReport(dpiStagePacket(Link::Receiver24, mouse.state().activeStage));
    ASSERT_EQ(n, static_cast<int>(wanted.size()));
    EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), buffer.begin()));
    EXPECT_LT(took, kLimit);
    EXPECT_EQ(clock.now(), Milliseconds{0});
    EXPECT_TRUE(clock.pauses().empty());
}

TEST_F(RealTimeReads, AWaitingReadEndsWhenTheReceiverGoesOrTheHandleCloses)
{
    ASSERT_NE(input, 0u);
    auto unplugged = readInBackground();
    mouse.plugReceiver(0, false);
    const auto [gone, tookGone] = unplugged.get();
    EXPECT_EQ(gone, -1);
    EXPECT_LT(tookGone, kLimit);

    mouse.plugReceiver(0, true);
    input = hid.openPath(inputPath(mouse, 0));
    ASSERT_NE(input, 0u);
    auto closed = readInBackground();
    hid.close(input);
    const auto [afterClose, tookClosed] = closed.get();
    EXPECT_EQ(afterClose, -1);
    EXPECT_LT(tookClosed, kLimit);
    EXPECT_EQ(clock.now(), Milliseconds{0});
}

TEST_F(RealTimeReads, ATimedOutReadDoesNotMoveTheClock)
{
    ASSERT_NE(input, 0u);
    EXPECT_EQ(hid.readTimeout(input, buffer, 2), 0);
    EXPECT_EQ(clock.now(), Milliseconds{0});
    // Test mode is as it was: the same read moves the virtual clock on.
    hid.setWaiting(SimWaiting::VirtualTime);
    EXPECT_EQ(hid.readTimeout(input, buffer, 2), 0);
    EXPECT_EQ(clock.now(), Milliseconds{2});
}

// The one test that takes real time: about 50 ms.
TEST(RealTimePump, BatteryPacketsArriveInRealTimeAndTheMouseNeverRunsAhead)
{
    constexpr Milliseconds kInterval{50};
    const auto realStart = steady_clock::now();
    SimulatedDevices devices({Link::Receiver24});
    HidApi& hid = devices.hidApi();
    const HidDevice input(hid, hid.openPath(inputPath(devices.mouse(), 0)));
    ASSERT_TRUE(input);
    ASSERT_EQ(devices.handleCommand("battery-interval " + std::to_string(kInterval.count())), "ok");

    std::array<std::uint8_t, 64> buffer{};
    const int n = hid.readTimeout(input.get(), buffer, 5000);
    const Milliseconds mouseTime = devices.clock().now();
    const auto realTime = std::chrono::duration_cast<Milliseconds>(steady_clock::now() - realStart);

    const auto wanted = statusInputReport(batteryPacket(devices.mouse().state()));
    ASSERT_EQ(n, static_cast<int>(wanted.size()));
    EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), buffer.begin()));
    EXPECT_GE(mouseTime, Milliseconds{20});
    EXPECT_LE(mouseTime, realTime);
    EXPECT_LT(realTime, Milliseconds{5000});
}

} // namespace
} // namespace kestrova::test
