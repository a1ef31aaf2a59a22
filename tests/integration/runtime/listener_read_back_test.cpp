// A 4 kHz read-back while the receivers' listeners wait in their reads on their own threads, as
// in the program: the replies reach the transport (through the listener that reads their
// collection, where one does) and the record read is the one read with the listener passes run
// in turn.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "runtime_rig.h"
#include "support/eventually.h"

namespace kestrova {
// The family by name in listings and failures.
[[maybe_unused]] static void PrintTo(Link kind, std::ostream* os) { *os << linkName(kind); }
} // namespace kestrova

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

struct ReadBack {
    ProfileConfig record;
    // Replies left unread on the transport's own handle of the receiver's output collection.
    std::size_t unreadOnTransportHandle = 0;
};

ReadBack readBack(Link kind, Listeners listeners)
{
    VirtualClock workerClock;
    RuntimeRig rig(&workerClock, listeners);
    rig.mouse.addReceiver(kind);
    DeviceState s = rig.mouse.state();
    s.pollingInterval = 2;
    s.highSpeedPolling = 5;
    s.stages[2].enabled = true;
    s.stages[2].dpi = 3200;
    s.activeStage = 3;
    s.lighting.colour = {11, 22, 33};
    rig.mouse.setState(s);
    rig.mouse.setBatteryInterval(1000ms);
    rig.start();
    // The first battery packet binds the receiver.
    rig.run(1000ms);
    EXPECT_TRUE(eventually([&] { return rig.mode().receiverConnected(kind).load(); }));

    rig.runtime->requestJob(WorkerJob::ReadBack);
    rig.runtime->waitUntilIdle();
    EXPECT_EQ(rig.mouse.refusedCount(), 0);
    const HidHandle output =
        kind == Link::Receiver4kA ? rig.mode().receiver4kAOutput.load() : rig.mode().receiver4kBOutput.load();
    return {rig.record(), rig.hid.pendingReports(output)};
}

class FourKReadBack : public ::testing::TestWithParam<Link> {};

TEST_P(FourKReadBack, ListenerThreadsLeaveTheRecordAsThePassesDo)
{
    const ReadBack passes = readBack(GetParam(), Listeners::Passes);
    const ReadBack threads = readBack(GetParam(), Listeners::Threads);

    EXPECT_TRUE(threads.record == passes.record);
    // The mouse's own settings really arrived, not the record the rig started with.
    EXPECT_EQ(threads.record.currentStage, 2); // counted from 0
    EXPECT_EQ(threads.record.lightColour.green, 22);
    EXPECT_EQ(passes.unreadOnTransportHandle, 0u);
    // Family B's listener reads family A's output collection: the three replies and their echoes
    // came through it, and the transport did not read that collection itself. Family B's output
    // collection has no listener, so the transport reads it.
    EXPECT_EQ(threads.unreadOnTransportHandle, GetParam() == Link::Receiver4kA ? 6u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Families, FourKReadBack, ::testing::Values(Link::Receiver4kA, Link::Receiver4kB),
                         [](const auto& family) { return family.param == Link::Receiver4kA ? "A" : "B"; });

} // namespace
} // namespace kestrova::test
