#include "sim/real_time_pump.h"

#include "common/thread_name.h"

namespace kestrova {

namespace {

// A callback runs once the real time of its due time has passed in whole milliseconds, so the
// pump wakes one millisecond after it rather than spinning through the last fraction.
constexpr Milliseconds kLateBy{1};

} // namespace

RealTimePump::RealTimePump(VirtualClock& clock)
    : clock_(clock), realStart_(std::chrono::steady_clock::now()), virtualStart_(clock.now()),
      wake_(std::make_shared<Wake>())
{
    // Listening before the thread first looks at the clock, so that no schedule is missed.
    clock_.setScheduleListener([wake = wake_] {
        {
            std::lock_guard lock(wake->mutex);
            wake->scheduled = true;
        }
        wake->changed.notify_all();
    });
    thread_ = std::thread([this] { run(); });
}

RealTimePump::~RealTimePump()
{
    clock_.setScheduleListener({});
    {
        // Set under the lock so that the wake-up cannot fall between the thread's check and its wait.
        std::lock_guard lock(wake_->mutex);
        wake_->stopping = true;
    }
    wake_->changed.notify_all();
    thread_.join();
}

void RealTimePump::catchUp()
{
    // Measured from the start rather than added up per wake-up, so that late wake-ups do not
    // make the mouse's time drift behind.
    const auto passed = std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - realStart_);
    const Milliseconds behind = virtualStart_ + passed - clock_.now();
    if (behind > Milliseconds{0})
        clock_.advance(behind);
}

void RealTimePump::run()
{
    nameThisThread("sim-clock");
    for (;;) {
        const std::optional<Milliseconds> next = clock_.nextDue();
        {
            std::unique_lock lock(wake_->mutex);
            const auto woken = [this] { return wake_->stopping || wake_->scheduled; };
            if (next)
                wake_->changed.wait_until(lock, realStart_ + (*next - virtualStart_) + kLateBy, woken);
            else
                wake_->changed.wait(lock, woken);
            if (wake_->stopping)
                return;
            wake_->scheduled = false;
        }
        catchUp();
    }
}

} // namespace kestrova
