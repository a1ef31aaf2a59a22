#include "protocol/message_queue.h"

#include "common/messages.h"

namespace kestrova {

void MessageQueue::post(const QueuedMessage& message)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        pending_.push_back(message);
    }
    posted_.notify_one();
}

QueuedMessage MessageQueue::take()
{
    std::unique_lock lock(mutex_);
    inHand_ = false;
    if (idle())
        idled_.notify_all();
    posted_.wait(lock, [this] { return !pending_.empty(); });
    QueuedMessage m = pending_.front();
    pending_.pop_front();
    if (m.message == WM_QUIT) {
        closed_ = true;
        pending_.clear();
        idled_.notify_all();
    } else {
        inHand_ = true;
    }
    return m;
}

void MessageQueue::waitUntilIdle()
{
    std::unique_lock lock(mutex_);
    idled_.wait(lock, [this] { return idle(); });
}

bool MessageQueue::closed() const
{
    std::lock_guard lock(mutex_);
    return closed_;
}

} // namespace kestrova
