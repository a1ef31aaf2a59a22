/*
 * Runs a program with its standard output on a pipe and lets a test wait, under a time limit, for
 * its lines and its end. The constructor forks and keeps the pipe's read end and a pidfd; readLine
 * polls the first, waitForExit the second, and the stored exit code tells the destructor and
 * signal whether the pid may still be used. XServer builds on this, with a second pipe on which
 * the server reports its display number.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kestrova::test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as no limit at all.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args, int extraFd)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    // Read before the fork: if the parent dies before prctl takes effect, no signal comes, and the
    // child can tell only by its parent having changed.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // A test that crashes must not leave its daemons behind holding ctest's output pipe.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(pipeFds[1], 1);
        // With close-on-exec still set, execv would close the very descriptor the program was told
        // to use.
        if (extraFd >= 0)
            ::fcntl(extraFd, F_SETFD, 0);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    out_ = pipeFds[0];
    // A pidfd becomes readable when the process ends, so poll can wait for that with a limit,
    // which waitpid cannot.
    if (pid_ > 0)
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)); // glibc 2.36 declares it without C linkage
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && !exitCode_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0)
        ::close(out_);
    if (pidfd_ >= 0)
        ::close(pidfd_);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        // One read may bring several lines or part of one: from "a\nb\nc" this call returns a, the
        // next returns b, and c stays pending until its line break comes.
        if (const auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        pollfd fd{out_, POLLIN, 0};
        if (out_ < 0 || ::poll(&fd, 1, remainingMs(deadline)) <= 0)
            return std::nullopt;
        char buffer[512];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit)
{
    if (exitCode_ || pid_ <= 0)
        return exitCode_;
    pollfd fd{pidfd_, POLLIN, 0};
    if (pidfd_ < 0 || ::poll(&fd, 1, static_cast<int>(limit.count())) <= 0)
        return std::nullopt;
    int status = 0;
    // Does not block, since poll has seen the process end. A process can be reaped only once, so
    // the code is kept for later calls.
    if (::waitpid(pid_, &status, 0) != pid_)
        return std::nullopt;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
}

void ChildProcess::signal(int number)
{
    if (pid_ > 0 && !exitCode_)
        ::kill(pid_, number);
}

// Xvfb writes the display number it took to the descriptor given with -displayfd once it
// accepts clients. -noreset: by default the server resets when its last client leaves, and a
// client connecting during the reset is refused (a hook removed and installed again, one
// program ended and the next started).
XServer::XServer()
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    server_.emplace("/usr/bin/Xvfb",
                    std::vector<std::string>{"-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x800x24",
                                             "-nolisten", "tcp", "-noreset"},
                    pipeFds[1]);
    ::close(pipeFds[1]);
    std::string number;
    pollfd fd{pipeFds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // The number may come in pieces, and only the line break shows that it is whole; "99\n"
    // becomes ":99".
    while (number.find('\n') == std::string::npos && ::poll(&fd, 1, remainingMs(deadline)) > 0) {
        char buffer[32];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    if (const auto end = number.find('\n'); end != std::string::npos && end > 0)
        display_ = ":" + number.substr(0, end);
}

} // namespace kestrova::test
