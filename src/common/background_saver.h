#pragma once
// Writes files on a thread of its own, so that the thread that asks (the UI thread, a listener)
// never waits for the disk. Requests under one key coalesce: a write that has not started yet is
// replaced by the newer one, since only the newest state matters, and moves behind the requests
// made since, so that a file is never written ahead of one it depends on that was asked for
// earlier. Writes run one at a time, in that order. A failed write goes to the failure sink, on
// the saver's thread. Whatever is still pending is written before the saver goes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace kestrova {

class BackgroundSaver {
public:
    // Fills error and returns false when the write failed.
    using Write = std::function<bool(std::string& error)>;
    using FailureSink = std::function<void(const std::string& key, const std::string& error)>;

    explicit BackgroundSaver(std::string threadName, FailureSink failed = {});
    ~BackgroundSaver();
    BackgroundSaver(const BackgroundSaver&) = delete;
    BackgroundSaver& operator=(const BackgroundSaver&) = delete;

    void request(const std::string& key, Write write);
    // Returns once every write requested so far has run.
    void flush();

private:
    struct Pending {
        std::string key;
        Write write;
    };

    void run(const std::stop_token& stop);

    const std::string threadName_;
    const FailureSink failed_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<Pending> pending_;
    bool writing_ = false;
    // Last: started on the first request, stopped (after the pending writes) before the rest goes.
    std::jthread thread_;
};

} // namespace kestrova
