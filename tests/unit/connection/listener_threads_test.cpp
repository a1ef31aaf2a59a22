// The listeners on their own threads, each waiting in a read of its collection: woken by a
// report, and ended by a rescan, a pause or a stop, at once where the read wakes on the stop
// request and within the read's bound where it cannot. Bounded reads wait on the fixture's
// virtual clock, which only the test moves.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "connection/device_discovery.h"
#include "connection_fakes.h"
#include "support/thread_names.h"
#include "support/eventually.h"

namespace kestrova {
namespace {

using test::ByteVec;
using test::eventually;
using namespace std::chrono_literals;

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
    ThreadFixture() { hid.waitOn(clock); }
    // A test that failed half-way may leave listeners blocked: time moves on until they end.
    ~ThreadFixture() override
    {
        if (discovery)
            whileTimePasses([&] { discovery->pauseListeners(); });
    }

    DeviceDiscovery& startDiscovery()
    {
        discovery.emplace(hid, mode, sink, target, view, &handoff);
        return *discovery;
    }

    VirtualClock clock;
    InputHandoff handoff;
    ConnectionMode mode;
    test::RecordingSink sink{mode};
    test::RecordingView view;
    test::RecordingTarget target{clock};
    test::ScriptedHid hid;
    std::optional<DeviceDiscovery> discovery;

    std::vector<std::string> addReceivers(int count)
    {
        std::vector<std::string> inputs;
        for (int n = 0; n < count; ++n) {
            const std::string key = "77" + std::to_string(100000 + n);
            inputs.push_back("/dev/hidraw" + std::to_string(2 * n));
            hid.addDevice({inputs.back(), 0x1D57, 0xFA60, 0x000A, 0x0000, 1, key});
            hid.addDevice({"/dev/hidraw" + std::to_string(2 * n + 1), 0x1D57, 0xFA60, 0x000B, 0x0000, 1, key});
        }
        return inputs;
    }

    // One 4 kHz receiver of each family; family B's listener reads family A's output collection.
    void add4kReceivers()
    {
        hid.addDevice({"/dev/hidraw40", 0x1D57, 0xFA65, 0x000A, 0x0000, 1, "4a4a4a"});
        hid.addDevice({"/dev/hidraw41", 0x1D57, 0xFA65, 0xFF00, 0x0001, 1, "4a4a4a"});
        hid.addDevice({"/dev/hidraw42", 0x1D57, 0xFA65, 0xFF00, 0x0001, 1, "4b4b4b"});
        hid.addDevice({"/dev/hidraw43", 0x1D57, 0xFA65, 0xFF01, 0x0002, 1, "4b4b4b"});
    }

    // Runs `action` (which ends listeners) on another thread and moves the clock on until it is
    // done; the virtual time it took.
    template <class Action> Milliseconds whileTimePasses(Action action)
    {
        const Milliseconds start = clock.now();
        auto done = std::async(std::launch::async, action);
        while (done.wait_for(0s) != std::future_status::ready)
            clock.advance(10ms);
        done.get();
        return clock.now() - start;
    }
};

TEST_F(ThreadFixture, ABlockedListenerIsWokenByTheReportItself)
{
    const auto inputs = addReceivers(1);
    DeviceDiscovery& listening = startDiscovery();
    listening.enumerateAll();
    ASSERT_TRUE(eventually([&] { return hid.blockedReads() == 1; }));

    hid.queueReport(inputs[0], statusReport(3));

    EXPECT_TRUE(eventually([&] { return !sink.calls.starting("decode24").empty(); }));
    EXPECT_EQ(sink.calls.starting("decode24").front(), "decode24 4103 5a05");
    EXPECT_EQ(listening.family(Link::Receiver24).listenerBinding(0), 4);
    // No time passed: the read did not wait out its bound.
    EXPECT_EQ(clock.now(), 0ms);
    whileTimePasses([&] { listening.pauseListeners(); });
}

TEST_F(ThreadFixture, ARescanDoesNotWaitForTheOldListenersWhichLeaveTheNewRecordsAlone)
{
    const auto inputs = addReceivers(6);
    DeviceDiscovery& listening = startDiscovery();
    ReceiverFamily& family = listening.family(Link::Receiver24);
    family.enumerate();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(eventually([&] { return hid.blockedReads() == 6 * (round + 1); }));
        // The old listeners are still inside their reads, which nothing but time ends; the
        // rescan goes ahead without them.
        auto rescan = std::async(std::launch::async, [&] { family.enumerate(); });
        ASSERT_TRUE(eventually([&] { return rescan.wait_for(0s) == std::future_status::ready; }));
    }
    // Once the old reads have run out only the newest listeners read; a report for every
    // receiver is claimed and decoded by them.
    // An old read still waiting shares its receiver's report queue: queue nothing before every
    // old handle is closed, or an old listener may take the report and drop it.
    clock.advance(kListenerReadBound);
    ASSERT_TRUE(eventually([&] { return hid.closedCount() == 20u * 12u && hid.blockedReads() == 6; }));
    for (const std::string& in : inputs)
        hid.queueReport(in, statusReport(3));
    ASSERT_TRUE(eventually([&] { return sink.calls.starting("decode24").size() == 6; }));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(family.listenerClaimed(i)) << i;

    // The old handles were closed when their reads ran out; no handle was read after.
    whileTimePasses([&] { listening.pauseListeners(); });
    EXPECT_EQ(hid.closedCount(), 20u * 12u);
    EXPECT_EQ(hid.openCount(), 12u);
    EXPECT_EQ(hid.readsOfClosedHandles(), 0);
}

TEST_F(ThreadFixture, PausedListenersReadNoMore)
{
    const auto inputs = addReceivers(2);
    DeviceDiscovery& listening = startDiscovery();
    listening.enumerateAll();
    ASSERT_TRUE(eventually([&] { return hid.blockedReads() == 2; }));

    whileTimePasses([&] { listening.pauseListeners(); });
    const long long reads = hid.reads();
    hid.queueReport(inputs[0], statusReport(3));
    clock.advance(1000ms);

    EXPECT_EQ(hid.reads(), reads);
    EXPECT_EQ(hid.pendingReports(inputs[0]), 1u);
    EXPECT_TRUE(sink.calls.lines().empty());
}

TEST_F(ThreadFixture, EightNamedBlockedListenersEndWithinAQuarterSecondOfTheStop)
{
    addReceivers(6);
    add4kReceivers();
    DeviceDiscovery& listening = startDiscovery();
    listening.enumerateAll();
    ASSERT_TRUE(eventually([&] { return hid.blockedReads() == 8; }));
    const auto names = test::threadNames();
    for (const char* name : {"listen-24g-0", "listen-24g-5", "listen-4kA", "listen-4kB"})
        EXPECT_EQ(names.count(name), 1u) << name;

    auto stopping = std::async(std::launch::async, [&] { listening.pauseListeners(); });
    // Nothing wakes the reads but time: the stop waits for them. The clock moves only once the
    // stop has begun, so one bound of virtual time is all it may take.
    ASSERT_TRUE(eventually([&] { return listening.listenersPaused(); }));
    EXPECT_EQ(stopping.wait_for(0s), std::future_status::timeout);
    clock.advance(250ms);

    EXPECT_TRUE(eventually([&] { return stopping.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(hid.blockedReads(), 0);
    while (stopping.wait_for(0s) != std::future_status::ready)
        clock.advance(10ms);
}

// Where reads wake on the stop request, nothing needs time to pass: not a stop, nor a rescan.
TEST_F(ThreadFixture, ReadsThatWakeOnTheStopEndAtOnceWhileTimeStandsStill)
{
    hid.wakeOnStop();
    addReceivers(6);
    add4kReceivers();
    DeviceDiscovery& listening = startDiscovery();
    listening.enumerateAll();
    ASSERT_TRUE(eventually([&] { return hid.blockedReads() == 8; }));

    // A rescan's old listeners end and close their handles without waiting out a bound.
    listening.family(Link::Receiver24).enumerate();
    ASSERT_TRUE(eventually([&] { return hid.closedCount() == 12u && hid.blockedReads() == 8; }));
    EXPECT_EQ(hid.readsOfClosedHandles(), 0);

    auto stopping = std::async(std::launch::async, [&] { listening.pauseListeners(); });
    EXPECT_TRUE(eventually([&] { return stopping.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(hid.blockedReads(), 0);
    EXPECT_EQ(clock.now(), 0ms);
}

} // namespace
} // namespace kestrova
