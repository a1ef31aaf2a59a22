#include "platform/scratch_folder.h"

#include <pthread.h>
#include <stdlib.h>

#include <csignal>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// Sent to the watcher alone, to stop it when the folder goes the ordinary way.
constexpr int kStopSignal = SIGUSR2;
constexpr int kRemoveAttempts = 20;

} // namespace

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    sigemptyset(&signals_);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, kStopSignal})
        sigaddset(&signals_, signal);
    pthread_sigmask(SIG_BLOCK, &signals_, &previousMask_);
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
    watcher_ = std::thread([this] { watch(); });
}

ScratchFolder::~ScratchFolder()
{
    stopping_ = true;
    pthread_kill(watcher_.native_handle(), kStopSignal);
    watcher_.join();
    std::error_code ec;
    if (!path_.empty())
        fs::remove_all(path_, ec);
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void ScratchFolder::watch()
{
    int signal = 0;
    // A stop signal that someone else sent is not ours to obey.
    while (sigwait(&signals_, &signal) != 0 || (signal == kStopSignal && !stopping_)) {
    }
    if (signal == kStopSignal)
        return;
    // The other threads still run and may be writing there (a save makes its folders again), so
    // the folder is removed until it stays gone, a few times at most.
    std::error_code ec;
    for (int attempt = 0; attempt < kRemoveAttempts && !path_.empty() && fs::exists(fs::symlink_status(path_, ec));
         ++attempt)
        fs::remove_all(path_, ec);
    // Ended by the signal as it would have been without this folder, so the parent sees why.
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

} // namespace kestrova
