#include <gtest/gtest.h>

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
    MessageQueue queue;
    std::vector<std::uintptr_t> taken;
    std::thread consumer([&] {
        for (;;) {
            const QueuedMessage m = queue.take();
            if (m.message == WM_QUIT)
                return;
            taken.push_back(m.wParam);
        }
    });
    for (std::uintptr_t i = 1; i <= 5; ++i)
        queue.post({UM_WORKER_JOB, i, 0});
    queue.waitUntilIdle();
    queue.post({WM_QUIT, 0, 0});
    queue.post({UM_WORKER_JOB, 6, 0});
    consumer.join();

    EXPECT_EQ(taken, (std::vector<std::uintptr_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(queue.closed());
    // Nothing will take more; waiting for it must not hang.
    queue.post({UM_WORKER_JOB, 7, 0});
    queue.waitUntilIdle();
}

TEST(PageMessageQueue, WorkerRunsOnlyJobMessages)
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
        worker.post({UM_QUEUE_WORKER_JOB, 0, 0});
        worker.post({UM_DEVICE_TABS_UPDATE, 0, 0});
        worker.waitUntilIdle();
        EXPECT_TRUE(cable.sent().empty());
        worker.post({UM_WORKER_JOB, 0, 0});
        worker.waitUntilIdle();
        EXPECT_EQ(cable.sentIds(), (std::vector<std::uint8_t>{0x0C}));
    } // joined here
    EXPECT_TRUE(std::filesystem::exists(dir / "pro.data"));
}

} // namespace
} // namespace kestrova::test
