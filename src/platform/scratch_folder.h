#pragma once
// A private folder for the files of one short run (kestrova-ctl's device commands keep their
// store there), removed when the object goes, and also when the process is ended by SIGINT,
// SIGTERM or SIGHUP while it lives: those signals are blocked in the thread that makes it (so in
// every thread started after it) and taken by a thread of its own, which removes the folder and
// then ends the process by the same signal.

#include <signal.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace kestrova {

class ScratchFolder {
public:
    // A new folder "<prefix>XXXXXX" under the system's temporary folder ($TMPDIR or /tmp).
    // Make it before any other thread is started, so that none of them takes the signals.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    void watch();

    std::filesystem::path path_;
    sigset_t signals_{};
    sigset_t previousMask_{};
    std::atomic<bool> stopping_{false};
    std::thread watcher_;
};

} // namespace kestrova
