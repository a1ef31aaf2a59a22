#include "shell/battery_clocks.h"

#include <time.h>

namespace kestrova {

namespace {

std::chrono::milliseconds read(clockid_t clock)
{
    timespec t{};
    ::clock_gettime(clock, &t);
    return std::chrono::milliseconds(static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000);
}

} // namespace

ClockReading readBatteryClocks()
{
    return {read(CLOCK_REALTIME).count(), read(CLOCK_MONOTONIC), read(CLOCK_BOOTTIME)};
}

} // namespace kestrova
