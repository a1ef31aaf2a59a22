#include "sim/virtual_clock.h"

#include <algorithm>

namespace kestrova {

Milliseconds VirtualClock::now()
{
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::sleepFor(Milliseconds duration)
{
    Milliseconds target;
    {
        std::lock_guard lock(mutex_);
        pauses_.push_back(duration);
        target = now_ + duration;
    }
    runUntil(target);
}

void VirtualClock::advance(Milliseconds duration)
{
    Milliseconds target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + duration;
    }
    runUntil(target);
}

void VirtualClock::callAt(Milliseconds when, Callback callback)
{
    Callback listener;
    {
        std::lock_guard lock(mutex_);
        due_.emplace(when, std::move(callback));
        listener = scheduled_;
    }
    if (listener)
        listener();
}

void VirtualClock::callAfter(Milliseconds delay, Callback callback) { callAt(now() + delay, std::move(callback)); }

std::optional<Milliseconds> VirtualClock::nextDue() const
{
    std::lock_guard lock(mutex_);
    if (due_.empty())
        return std::nullopt;
    return due_.begin()->first;
}

void VirtualClock::setScheduleListener(Callback listener)
{
    std::lock_guard lock(mutex_);
    scheduled_ = std::move(listener);
}

// Callbacks run without the lock held: they may schedule more callbacks or read the time.
void VirtualClock::runUntil(Milliseconds target)
{
    for (;;) {
        Callback next;
        {
            std::lock_guard lock(mutex_);
            auto it = due_.begin();
            if (it == due_.end() || it->first > target) {
                // Two threads may move the clock at once; time never goes back.
                now_ = std::max(now_, target);
                return;
            }
            if (it->first > now_)
                now_ = it->first;
            next = std::move(it->second);
            due_.erase(it);
        }
        next();
    }
}

std::vector<Milliseconds> VirtualClock::pauses() const
{
    std::lock_guard lock(mutex_);
    return pauses_;
}

Milliseconds VirtualClock::totalPaused() const
{
    std::lock_guard lock(mutex_);
    Milliseconds total{0};
    for (auto p : pauses_)
        total += p;
    return total;
}

} // namespace kestrova
