#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "connection/device_discovery.h"
#include "connection_fakes.h"

namespace kestrova {
namespace {

using test::ByteVec;

// Waits for the listener threads without sleeping; false after a generous real-time bound.
template <class Condition> bool eventually(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

ByteVec statusReport(std::uint8_t type)
{
    ByteVec r(64, 0);
    r[0] = 3;
    r[1] = type;
    r[2] = 0x41;
    r[3] = 5;
    r[4] = 90;
    return r;
}

struct ThreadFixture : ::testing::Test {
    VirtualClock clock;
    test::YieldingClock listenerClock;
    ConnectionMode mode;
    test::RecordingSink sink{mode};
    test::RecordingView view;
    test::TimerTarget target{clock};
    test::ScriptedHid hid;

    std::vector<std::string> addReceivers(int count)
    {
        std::vector<std::string> inputs;
        for (int n = 0; n < count; ++n) {
            const std::string key = "77" + std::to_string(100000 + n);
            const std::string prefix = "\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col0";
            inputs.push_back(prefix + "1#7&" + key + "&0&0000#{4d1e}");
            hid.addDevice({inputs.back(), 0x1D57, 0xFA60, 0x000A, 0x0000, 1});
            hid.addDevice({prefix + "2#7&" + key + "&0&0001#{4d1e}", 0x1D57, 0xFA60, 0x000B, 0x0000, 1});
        }
        return inputs;
    }

    bool passesRun(long long count)
    {
        const long long start = listenerClock.pauses();
        return eventually([&] { return listenerClock.pauses() >= start + count; });
    }
};

TEST_F(ThreadFixture, ListenerThreadsDecodeWhatArrives)
{
    const auto inputs = addReceivers(1);
    DeviceDiscovery discovery(hid, mode, sink, target, view, &listenerClock);
    discovery.enumerateAll();

    hid.queueReport(inputs[0], statusReport(3));

    EXPECT_TRUE(eventually([&] { return !sink.calls.starting("decode24").empty(); }));
    EXPECT_EQ(sink.calls.starting("decode24").front(), "decode24 4103 5a05");
    EXPECT_EQ(discovery.family(FamilyKind::Receiver24).listenerBinding(0), 4);
}

TEST_F(ThreadFixture, RescanEndsTheOldListenersBeforeReusingTheirRecords)
{
    const auto inputs = addReceivers(6);
    DeviceDiscovery discovery(hid, mode, sink, target, view, &listenerClock);
    ReceiverFamily& family = discovery.family(FamilyKind::Receiver24);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        family.enumerate();
        for (const std::string& in : inputs)
            hid.queueReport(in, statusReport(5));
        ASSERT_TRUE(passesRun(60));
        EXPECT_EQ(hid.openCount(), 12u);
    }
    EXPECT_EQ(hid.closedCount(), 19u * 12u);
    EXPECT_EQ(hid.readsOfClosedHandles(), 0);
}

TEST_F(ThreadFixture, PauseEndsEveryListener)
{
    const auto inputs = addReceivers(2);
    DeviceDiscovery discovery(hid, mode, sink, target, view, &listenerClock);
    discovery.enumerateAll();
    ASSERT_TRUE(passesRun(20));

    discovery.pauseListeners();
    const long long pauses = listenerClock.pauses();
    hid.queueReport(inputs[0], statusReport(3));
    for (int n = 0; n < 10000; ++n)
        std::this_thread::yield();

    EXPECT_EQ(listenerClock.pauses(), pauses);
    EXPECT_EQ(hid.pendingReports(inputs[0]), 1u);
    EXPECT_TRUE(sink.calls.lines().empty());
}

} // namespace
} // namespace kestrova
