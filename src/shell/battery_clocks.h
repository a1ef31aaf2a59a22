#pragma once
// The three clocks the battery recorder compares: the wall clock, the monotonic clock (which
// stops while the computer sleeps) and the time since boot (which does not).

#include "battery/battery_recorder.h"

namespace kestrova {

ClockReading readBatteryClocks();

} // namespace kestrova
