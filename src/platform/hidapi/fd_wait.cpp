#include "platform/hidapi/fd_wait.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <cerrno>
#include <cstdint>

#include "platform/unique_fd.h"

namespace kestrova {

namespace {

FdWait outcome(short events)
{
    // A report still queued when the device went is read first.
    if (events & POLLIN)
        return FdWait::Readable;
    return FdWait::Failed;
}

} // namespace

FdWait waitReadable(int fd, int milliseconds, const std::stop_token* stop)
{
    if (fd < 0)
        return FdWait::Failed;
    if (!stop || !stop->stop_possible()) {
        pollfd one{fd, POLLIN, 0};
        int rc = 0;
        while ((rc = ::poll(&one, 1, milliseconds)) < 0 && errno == EINTR) {
        }
        if (rc < 0)
            return FdWait::Failed;
        return rc == 0 ? FdWait::TimedOut : outcome(one.revents);
    }
    if (stop->stop_requested())
        return FdWait::Stopped;
    // The stop callback runs on the thread that asks for the stop; an eventfd carries it here.
    UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake)
        return FdWait::Failed;
    const int wakeFd = wake.get();
    const std::stop_callback onStop(*stop, [wakeFd] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
    });
    pollfd both[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int rc = 0;
    while ((rc = ::poll(both, 2, milliseconds)) < 0 && errno == EINTR) {
    }
    if (rc < 0)
        return FdWait::Failed;
    if (rc == 0)
        return FdWait::TimedOut;
    if (both[1].revents != 0)
        return FdWait::Stopped;
    return outcome(both[0].revents);
}

} // namespace kestrova
