#pragma once
// The settings a virtual mouse holds, without what it reports of itself (battery, charging, the
// stage it is on), for tests that compare what the mouse was given with what it holds.

#include "sim/device_state.h"

namespace kestrova::test {

inline DeviceState settingsOf(DeviceState s)
{
    s.batteryLevel = 0;
    s.charging = false;
    s.activeStage = 0;
    return s;
}

} // namespace kestrova::test
