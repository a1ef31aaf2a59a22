/*
 * Reads the steady clock, which changes to the system time do not move, and really sleeps.
 */
#include "common/clock.h"

#include <thread>

namespace kestrova {

Milliseconds SteadyClock::now()
{
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::sleepFor(Milliseconds duration) { std::this_thread::sleep_for(duration); }

} // namespace kestrova
