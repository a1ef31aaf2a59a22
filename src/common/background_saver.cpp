/*
 * Queues writes for one worker thread and lets callers wait for them. A single mutex guards the
 * queue, writing_ and the start of the thread. request wakes run, which takes the front entry,
 * writes it and then wakes flush.
 */
#include "common/background_saver.h"

#include <algorithm>

#include "common/thread_name.h"

namespace kestrova {

BackgroundSaver::BackgroundSaver(std::string threadName, FailureSink failed)
    : threadName_(std::move(threadName)), failed_(std::move(failed))
{
}

BackgroundSaver::~BackgroundSaver()
{
    // Flushing first lets the thread finish the queue before it is told to stop.
    flush();
    thread_.request_stop();
}

void BackgroundSaver::request(const std::string& key, Write write)
{
    {
        std::lock_guard lock(mutex_);
        std::erase_if(pending_, [&key](const Pending& p) { return p.key == key; });
        pending_.push_back(Pending{key, std::move(write)});
        if (!thread_.joinable())
            thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    wake_.notify_all();
}

void BackgroundSaver::flush()
{
    std::unique_lock lock(mutex_);
    // run removes an entry before writing it, so an empty queue alone does not mean done.
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void BackgroundSaver::run(const std::stop_token& stop)
{
    nameThisThread(threadName_);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, stop, [this] { return !pending_.empty(); });
        if (pending_.empty())
            return; // stopping with nothing left to write
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        writing_ = true;
        // Released so that request need not wait for the disk.
        lock.unlock();
        std::string error;
        // Neither the write nor the sink may call flush: writing_ is still true, so it would wait
        // for itself.
        if (!next.write(error) && failed_)
            failed_(next.key, error);
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }
}

} // namespace kestrova
