#pragma once
// The worker thread's queue: first in, first out, ended by a stop request that takes its place
// in the line. Any thread may post; one consumer takes.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace kestrova {

template <class Item>
class MessageQueue {
public:
    // Items posted after the consumer took the stop request are dropped: no one would take them.
    void post(Item item) { push(std::move(item)); }
    // The consumer stops once it has taken everything posted before.
    void postStop() { push(std::nullopt); }

    // Blocks until an item is there; empty for the stop request. The item taken before counts as
    // handled from this call on. After the stop request the consumer must not call take() again.
    std::optional<Item> take()
    {
        std::unique_lock lock(mutex_);
        inHand_ = false;
        if (idle())
            idled_.notify_all();
        posted_.wait(lock, [this] { return !pending_.empty(); });
        std::optional<Item> item = std::move(pending_.front());
        pending_.pop_front();
        if (!item) {
            closed_ = true;
            pending_.clear();
            idled_.notify_all();
        } else {
            inHand_ = true;
        }
        return item;
    }

    // Blocks until everything posted so far has been taken and handled (or the queue has been
    // closed by the stop request). Lets callers wait for the worker without timing it.
    void waitUntilIdle()
    {
        std::unique_lock lock(mutex_);
        idled_.wait(lock, [this] { return idle(); });
    }

    bool closed() const
    {
        std::lock_guard lock(mutex_);
        return closed_;
    }

    // True from the moment the stop request is posted, while what came before it still runs.
    bool stopRequested() const
    {
        std::lock_guard lock(mutex_);
        return stopRequested_;
    }

private:
    void push(std::optional<Item> item)
    {
        {
            std::lock_guard lock(mutex_);
            if (closed_)
                return;
            stopRequested_ = stopRequested_ || !item;
            pending_.push_back(std::move(item));
        }
        posted_.notify_one();
    }
    bool idle() const { return (pending_.empty() || closed_) && !inHand_; }

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::condition_variable idled_;
    std::deque<std::optional<Item>> pending_;
    bool inHand_ = false;
    bool closed_ = false;
    bool stopRequested_ = false;
};

} // namespace kestrova
