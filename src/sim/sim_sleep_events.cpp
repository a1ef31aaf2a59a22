/*
 * Keeps one handler and runs a copy of it on the announcing thread with mutex_ free, so the
 * handler may itself call start() or stop() without deadlock.
 */
#include "sim/sim_sleep_events.h"

namespace kestrova {

bool SimSleepEvents::start(Handler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
    return true;
}

void SimSleepEvents::stop()
{
    std::lock_guard dispatch(dispatch_);
    std::lock_guard lock(mutex_);
    handler_ = nullptr;
}

void SimSleepEvents::announce(SleepEvent event)
{
    std::lock_guard dispatch(dispatch_);
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler)
        handler(event);
}

} // namespace kestrova
