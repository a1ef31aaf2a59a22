#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "modules/hiddriver_5/cable_monitor.h"
#include "protocol/cable_library.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

// One message of the module's C interface, as its monitor posts it.
struct Posted {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    friend bool operator==(const Posted&, const Posted&) = default;
};

// The two message numbers this test gives the monitor.
constexpr unsigned kEventMessage = 1619;
constexpr unsigned kStateMessage = 1620;

class PostLog {
public:
    static void post(void* context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
    {
        auto* self = static_cast<PostLog*>(context);
        std::lock_guard lock(self->mutex_);
        self->posts_.push_back({message, wParam, lParam});
        self->changed_.notify_all();
    }

    // Waits for the monitor's thread to have posted `count` messages; a bound, not a pause.
    std::vector<Posted> waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return posts_.size() >= count; });
        return posts_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Posted> posts_;
};

// Ids no device has, so that nothing on this machine is taken for the cable.
constexpr std::uint16_t kNoVendor = 0xFFFF;
constexpr std::uint16_t kNoProduct = 0xFFFE;

TEST(CableMonitor, PostsTheStatusPacketsOfTheNodeItReads)
{
    // A FIFO stands in for the cable's hidraw node: one report per write.
    test::TempDir dir;
    const auto node = dir / "hidraw-cable";
    ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);

    PostLog log;
    CableMonitor monitor({&PostLog::post, &log, kEventMessage, kStateMessage}, kNoVendor, kNoProduct);
    monitor.readStatusFrom(node.string());

    // Opening for writing waits until the monitor's thread has the node open.
    const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::array<std::uint8_t, 5> dpiStage{3, 3, 0x10, 0x30, 0};
    ASSERT_EQ(::write(fd, dpiStage.data(), dpiStage.size()), 5);
    log.waitFor(1);
    const std::array<std::uint8_t, 7> battery{3, 3, 0x41, 1, 87, 0, 0};
    ASSERT_EQ(::write(fd, battery.data(), battery.size()), 7);

    const std::vector<Posted> expected{{kEventMessage, 0x1003, 0x0030},
                                       {kEventMessage, 0x4103, 87 * 256 + 1}};
    EXPECT_EQ(log.waitFor(2), expected);
    ::close(fd);
    // The monitor is stopped by its destructor while it waits in poll().
}

TEST(CableMonitor, StopsWhetherOrNotItHasANodeToRead)
{
    PostLog log;
    {
        CableMonitor idle({&PostLog::post, &log, kEventMessage, kStateMessage}, kNoVendor, kNoProduct);
        idle.readStatusFrom("/dev/hidraw-that-is-not-there");
        idle.readStatusFrom({});
    }
    EXPECT_TRUE(log.waitFor(0).empty());
}

} // namespace
} // namespace kestrova
