#pragma once
// A program started in the background for an end-to-end test: its standard output is read line
// by line as it comes, and waiting for it to end is bounded. Waits block on the process's file
// descriptors; nothing polls on a timer. The process is killed when the test process ends, even
// by a crash.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::test {

class ChildProcess {
public:
    // Starts program with args; extraFd, when not -1, stays open in the child under its number.
    ChildProcess(const std::string& program, const std::vector<std::string>& args, int extraFd = -1);
    // Kills the process if it still runs, and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next whole line of standard output (without its line break), or nothing when the
    // output ends or no line comes within limit.
    std::optional<std::string> readLine(std::chrono::milliseconds limit);
    // The exit code once the process has ended, or nothing when it has not within limit
    // (-1 when it ended through a signal).
    std::optional<int> waitForExit(std::chrono::milliseconds limit);
    void signal(int number);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int pidfd_ = -1;
    std::string pending_;
    std::optional<int> exitCode_;
};

// A private X server on a display number it picks itself, for as long as the object lives.
class XServer {
public:
    XServer();
    bool ok() const { return !display_.empty(); }
    // ":N"
    const std::string& display() const { return display_; }

private:
    std::optional<ChildProcess> server_;
    std::string display_;
};

} // namespace kestrova::test
