#pragma once
// Time as the protocol sees it. Production sleeps for real; tests use VirtualClock (src/sim),
// which records every pause and returns at once.

#include <chrono>

namespace kestrova {

using Milliseconds = std::chrono::milliseconds;

class Clock {
public:
    virtual ~Clock() = default;
    virtual Milliseconds now() = 0;
    virtual void sleepFor(Milliseconds duration) = 0;
};

class SteadyClock final : public Clock {
public:
    Milliseconds now() override;
    void sleepFor(Milliseconds duration) override;
};

} // namespace kestrova
