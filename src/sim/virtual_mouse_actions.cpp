// What is done on the virtual mouse itself: the DPI button, polling and lighting changes,
// battery and charging, each reported on every connection that is up.

#include "sim/virtual_mouse.h"

#include <algorithm>

namespace kestrova {

// The new stage is chosen and stored under the lock, but broadcast() only queues calls in the
// outbox. They run in flush() once the lock is gone, because an observer may call back into the
// mouse and mutex_ is not recursive. The methods below follow the same pattern.
void VirtualMouse::pressDpiButton()
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        const std::uint8_t stage = nextEnabledStage(state_, state_.activeStage);
        state_.activeStage = stage;
        broadcast(out, [stage](Link k) { return dpiStagePacket(k, stage); });
    }
    flush(out);
}

void VirtualMouse::selectStage(std::uint8_t stage)
{
    // Stages count from 1, so 0 is turned away too. Unlike the button, this does not look at
    // whether the stage is enabled.
    if (stage < 1 || stage > kSimStageCount)
        return;
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.activeStage = stage;
        broadcast(out, [stage](Link k) { return dpiStagePacket(k, stage); });
    }
    flush(out);
}

void VirtualMouse::changePolling(std::uint8_t interval)
{
    if (!isPollingInterval(interval))
        return;
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.pollingInterval = interval;
        // broadcast() calls the lambda before it returns, so state_ is still read under the lock.
        broadcast(out, [this](Link k) { return pollingPacket(k, state_); });
    }
    flush(out);
}

void VirtualMouse::changeHighSpeedPolling(std::uint8_t option)
{
    if (option > 6)
        return;
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.highSpeedPolling = option;
        broadcast(out, [this](Link k) { return pollingPacket(k, state_); });
    }
    flush(out);
}

void VirtualMouse::changeLightingMode(std::uint8_t mode)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.lighting.mode = mode;
        broadcast(out, [mode](Link) { return lightingModePacket(mode); });
    }
    flush(out);
}

void VirtualMouse::setBattery(std::uint8_t level)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        // A level of 130 is stored as 100.
        state_.batteryLevel = std::min<std::uint8_t>(level, 100);
        broadcast(out, [this](Link) { return batteryPacket(state_); });
    }
    flush(out);
}

void VirtualMouse::setCharging(bool charging)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.charging = charging;
        broadcast(out, [this](Link) { return batteryPacket(state_); });
    }
    flush(out);
}

void VirtualMouse::setBatteryInterval(Milliseconds interval)
{
    std::lock_guard lock(mutex_);
    batteryInterval_ = interval > Milliseconds{0} ? interval : Milliseconds{0};
    // Each call starts a new generation, so a tick left over from an earlier interval finds its
    // number stale. Without this, going from 10 s to 5 s would leave both chains running.
    const std::uint64_t generation = ++batteryGeneration_;
    if (batteryInterval_ > Milliseconds{0})
        schedule(batteryInterval_, [this, generation] { batteryTick(generation); });
}

void VirtualMouse::batteryTick(std::uint64_t generation)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        // Returning here also ends the old chain, since only the code below schedules the next
        // tick. A matching generation means the interval is unchanged since it was set, hence
        // above 0.
        if (generation != batteryGeneration_)
            return;
        broadcast(out, [this](Link) { return batteryPacket(state_); });
        schedule(batteryInterval_, [this, generation] { batteryTick(generation); });
    }
    flush(out);
}

void VirtualMouse::setAckDelay(Milliseconds delay)
{
    std::lock_guard lock(mutex_);
    // sendAck() reads the delay when it schedules, so acknowledgements already waiting keep their
    // old one.
    ackDelay_ = delay;
}

} // namespace kestrova
