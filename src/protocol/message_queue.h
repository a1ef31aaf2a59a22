#pragma once
// The worker thread's queue: first in, first out, ended by WM_QUIT. Any thread may post; one
// consumer takes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace kestrova {

struct QueuedMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

class MessageQueue {
public:
    // Messages posted after the consumer took WM_QUIT are dropped: no one would take them.
    void post(const QueuedMessage& message);

    // Blocks until a message is there. The message taken before counts as handled from this
    // call on. After WM_QUIT has been taken the consumer must not call take() again.
    QueuedMessage take();

    // Blocks until every message posted so far has been taken and handled (or the queue has
    // been closed by WM_QUIT). Lets callers wait for the worker without timing it.
    void waitUntilIdle();

    bool closed() const;

private:
    bool idle() const { return (pending_.empty() || closed_) && !inHand_; }

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::condition_variable idled_;
    std::deque<QueuedMessage> pending_;
    bool inHand_ = false;
    bool closed_ = false;
};

} // namespace kestrova
