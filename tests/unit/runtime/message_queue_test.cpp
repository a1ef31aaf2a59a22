/*
 * Runs the message queue with one consumer thread, and then a Worker on a fake cable. Items leave
 * in the order posted until a stop ends the consumer's loop with an empty optional. waitUntilIdle
 * lets a test look at the effects of what it posted without sleeping.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "common/messages.h"
#include "profiles/shared_profiles.h"
#include "protocol/feature_transport.h"
#include "protocol/worker.h"
#include "runtime_fakes.h"
#include "sim/virtual_clock.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

TEST(PageMessageQueue, FirstInFirstOutUntilQuit)
{
    MessageQueue<int> queue;
    std::vector<int> taken;
    std::thread consumer([&] {
        while (const std::optional<int> item = queue.take())
            taken.push_back(*item);
    });
    for (int i = 1; i <= 5; ++i)
        queue.post(i);
    queue.waitUntilIdle();
    EXPECT_FALSE(queue.stopRequested());
    queue.postStop();
    EXPECT_TRUE(queue.stopRequested());
    // Posted behind the stop, so the consumer does not get it: the list ends at 5.
    queue.post(6);
    // The consumer writes taken without a lock, so it may be read only after the join.
    consumer.join();

    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(queue.closed());
    // Nothing will take more; waiting for it must not hang.
    queue.post(7);
    queue.waitUntilIdle();
}

TEST(PageMessageQueue, WorkerRunsTheJobsItIsAskedFor)
{
    TempDir dir;
    ConnectionMode mode;
    mode.wiredState = WIRED_OPEN;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    profiles.withLock([](ProfileStore& s, ProfileConfig&) { s.appendProfile(ProfileConfig{}); });
    VirtualClock clock;
    EventLog log;
    FakeCable cable(log);
    FeatureTransport transport(mode, clock, &cable, nullptr, nullptr);
    RecordingTarget target;
    RecordingView view;
    {
        Worker worker(JobPorts{mode, profiles, transport, clock, target, view});
        worker.waitUntilIdle();
        // Starting the worker must send nothing by itself.
        EXPECT_TRUE(cable.sent().empty());
        worker.requestJob(WorkerJob::Apply);
        worker.waitUntilIdle();
        EXPECT_EQ(cable.sentIds(), (std::vector<std::uint8_t>{0x0C}));
    } // joined here
    EXPECT_TRUE(std::filesystem::exists(dir / "pro.data"));
}

} // namespace
} // namespace kestrova::test
