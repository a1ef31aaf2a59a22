#include "platform/event_loop.h"

namespace kestrova {

void EventLoop::setHandlers(MessageHandler onMessage, TimerHandler onTimer)
{
    std::lock_guard lock(mutex_);
    onMessage_ = std::move(onMessage);
    onTimer_ = std::move(onTimer);
}

void EventLoop::post(Message message)
{
    invoke([this, message = std::move(message)] {
        MessageHandler handler;
        {
            std::lock_guard lock(mutex_);
            handler = onMessage_;
        }
        if (handler)
            handler(message);
    });
}

void EventLoop::invoke(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    wake_.notify_all();
}

void EventLoop::setTimer(TimerId id, unsigned milliseconds)
{
    {
        std::lock_guard lock(mutex_);
        const std::chrono::milliseconds period{milliseconds};
        timers_[id] = Timer{period, std::chrono::steady_clock::now() + period};
    }
    wake_.notify_all();
}

void EventLoop::killTimer(TimerId id)
{
    std::lock_guard lock(mutex_);
    timers_.erase(id);
}

bool EventLoop::timerActive(TimerId id) const
{
    std::lock_guard lock(mutex_);
    return timers_.count(id) != 0;
}

bool EventLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const TimePoint end = std::chrono::steady_clock::now() + limit;
    if (done())
        return true;
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                const TimePoint now = std::chrono::steady_clock::now();
                if (!queue_.empty()) {
                    work = std::move(queue_.front());
                    queue_.pop_front();
                    break;
                }
                // The earliest due timer fires next; it stays set (periodic) until killed.
                auto next = timers_.end();
                for (auto it = timers_.begin(); it != timers_.end(); ++it)
                    if (next == timers_.end() || it->second.due < next->second.due)
                        next = it;
                if (next != timers_.end() && next->second.due <= now) {
                    const TimerId id = next->first;
                    next->second.due = now + next->second.period;
                    TimerHandler handler = onTimer_;
                    work = [handler, id] {
                        if (handler)
                            handler(id);
                    };
                    break;
                }
                if (now >= end)
                    return done();
                TimePoint wakeAt = end;
                if (next != timers_.end() && next->second.due < wakeAt)
                    wakeAt = next->second.due;
                wake_.wait_until(lock, wakeAt);
            }
        }
        work();
        if (done())
            return true;
    }
}

} // namespace kestrova
