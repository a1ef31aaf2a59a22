#include "sim/real_time_pump.h"

#include <algorithm>

namespace kestrova {

RealTimePump::RealTimePump(VirtualClock& clock, Milliseconds step)
    : clock_(clock), step_(std::max(step, Milliseconds{1})), thread_([this] { run(); })
{
}

RealTimePump::~RealTimePump()
{
    {
        // Set under the lock so that the wake-up cannot fall between the thread's check and its wait.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RealTimePump::run()
{
    using std::chrono::steady_clock;
    const steady_clock::time_point realStart = steady_clock::now();
    const Milliseconds virtualStart = clock_.now();
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, step_, [this] { return stopping_.load(); }))
                return;
        }
        // Measured from the start rather than added up per step, so that late wake-ups do not
        // make the mouse's time drift behind.
        const auto passed = std::chrono::duration_cast<Milliseconds>(steady_clock::now() - realStart);
        const Milliseconds behind = virtualStart + passed - clock_.now();
        if (behind > Milliseconds{0})
            clock_.advance(behind);
    }
}

} // namespace kestrova
