#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "platform/udev/udev_device_events.h"
#include "platform/udev/udev_monitor.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

TEST(UdevMonitorGroup, IsUdevWhereUdevdRunsAndKernelElsewhere)
{
    test::TempDir dir;
    const auto control = dir / "control";
    EXPECT_FALSE(udevdRunning(control));
    EXPECT_EQ(monitorGroup(udevdRunning(control)), "kernel");

    std::ofstream(control) << "";
    EXPECT_TRUE(udevdRunning(control));
    EXPECT_EQ(monitorGroup(udevdRunning(control)), "udev");
}

TEST(UdevDeviceEvents, OpensOrReportsCleanlyThatItCannot)
{
    test::TempDir dir; // no control socket in it: the kernel group, as in a container
    UdevDeviceEvents events(dir / "control");
    std::atomic<int> unnamed{0};
    const bool started = events.start([&](const DeviceChange& change) {
        // Whatever this machine announces meanwhile names a device node or, for a whole device, none.
        if (!change.node.empty() && change.node.rfind("/dev/", 0) != 0)
            ++unnamed;
    });
    EXPECT_EQ(events.group(), "kernel");
    if (started) {
        EXPECT_TRUE(events.running());
        EXPECT_EQ(events.error(), "");
        events.stop();
        EXPECT_FALSE(events.running());
        EXPECT_EQ(unnamed, 0);
    } else {
        EXPECT_FALSE(events.running());
        EXPECT_FALSE(events.error().empty());
    }
    events.stop(); // a second stop is harmless
}

TEST(UdevDeviceEvents, StartsAgainAfterAStopAndStopsWhenDestroyed)
{
    test::TempDir dir;
    UdevDeviceEvents events(dir / "control");
    const bool first = events.start([](const DeviceChange&) {});
    events.stop();
    const bool second = events.start([](const DeviceChange&) {});
    EXPECT_EQ(first, second);
    EXPECT_EQ(events.running(), second);
    // The destructor joins the running thread.
}

} // namespace
} // namespace kestrova
