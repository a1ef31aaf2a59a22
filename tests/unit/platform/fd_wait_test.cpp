// The wait under every hidraw read, over a pipe: it ends with input, with a hang-up, with its
// time limit, or with a stop requested from another thread while it waits without a limit.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <future>
#include <stop_token>

#include "platform/hidapi/fd_wait.h"
#include "platform/unique_fd.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

struct Pipe {
    Pipe()
    {
        std::array<int, 2> ends{};
        EXPECT_EQ(::pipe(ends.data()), 0);
        readEnd.reset(ends[0]);
        writeEnd.reset(ends[1]);
    }
    void put() { ASSERT_EQ(::write(writeEnd.get(), "r", 1), 1); }
    UniqueFd readEnd;
    UniqueFd writeEnd;
};

TEST(FdWait, EndsWithInputHangUpOrTimeLimit)
{
    std::stop_source neverStopped;
    const std::stop_token token = neverStopped.get_token();
    for (const std::stop_token* stop : {static_cast<const std::stop_token*>(nullptr), &token}) {
        SCOPED_TRACE(stop ? "with a stop token" : "without");
        Pipe idle;
        EXPECT_EQ(waitReadable(idle.readEnd.get(), 0, stop), FdWait::TimedOut);

        Pipe ready;
        ready.put();
        EXPECT_EQ(waitReadable(ready.readEnd.get(), -1, stop), FdWait::Readable);

        // What was queued before the other side went is still read first.
        ready.writeEnd.reset();
        EXPECT_EQ(waitReadable(ready.readEnd.get(), -1, stop), FdWait::Readable);
        char byte = 0;
        ASSERT_EQ(::read(ready.readEnd.get(), &byte, 1), 1);
        EXPECT_EQ(waitReadable(ready.readEnd.get(), -1, stop), FdWait::Failed);

        EXPECT_EQ(waitReadable(-1, 0, stop), FdWait::Failed);
    }
}

TEST(FdWait, AStopFromAnotherThreadEndsAWaitWithoutALimit)
{
    Pipe idle;
    std::stop_source source;
    const std::stop_token token = source.get_token();
    auto waiting = std::async(std::launch::async, [&] { return waitReadable(idle.readEnd.get(), -1, &token); });
    // The wait has no limit and nothing to read: only the stop can end it.
    source.request_stop();
    ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(waiting.get(), FdWait::Stopped);

    // A stop requested before the wait ends it at once, even with input waiting.
    idle.put();
    EXPECT_EQ(waitReadable(idle.readEnd.get(), -1, &token), FdWait::Stopped);
}

} // namespace
} // namespace kestrova
