#include "shell/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace kestrova {

namespace {

// A signal handler cannot be given state, so the write end of the active pipe is kept here;
// -1 when no TerminationSignals is active. A lock-free atomic is safe to read in a handler.
std::atomic<int> activePipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onTerminationSignal(int signalNumber)
{
    const int saved = errno;
    const int fd = activePipe.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = QStringLiteral("cannot create a pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    read_ = UniqueFd(fds[0]);
    write_ = UniqueFd(fds[1]);
    int expected = -1;
    if (!activePipe.compare_exchange_strong(expected, write_.get())) {
        error_ = QStringLiteral("the termination signals are already handled");
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(read_.get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Other threads' system calls carry on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm_);
    ::sigaction(SIGINT, &action, &previousInt_);
    installed_ = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!installed_)
        return;
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    ::sigaction(SIGINT, &previousInt_, nullptr);
    activePipe.store(-1);
}

void TerminationSignals::readPipe()
{
    unsigned char bytes[16];
    int first = 0;
    ssize_t n = 0;
    while ((n = ::read(read_.get(), bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0 && first == 0)
            first = bytes[0];
    }
    if (first == 0 || requested_)
        return;
    requested_ = true;
    emit terminationRequested(first);
}

} // namespace kestrova
