#pragma once
// Waiting for input on a file descriptor that a stop request can cut short. hidraw nodes are
// read this way, so a listener blocks until a report comes instead of waking now and then.

#include <stop_token>

namespace kestrova {

enum class FdWait {
    Readable, // something to read
    TimedOut,
    Stopped, // the stop was requested before or during the wait
    Failed,  // the descriptor hung up or is in error (a hidraw node of an unplugged device)
};

// Waits for `fd` to become readable for up to `milliseconds` (negative: without a limit), or
// until `stop` (when given) is requested.
FdWait waitReadable(int fd, int milliseconds, const std::stop_token* stop = nullptr);

} // namespace kestrova
