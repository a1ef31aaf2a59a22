#pragma once
// What the program's runtime does with the device side's messages and timers, for the faces that
// have no window of their own (kestrova-ctl, and the rigs of the tests and benchmarks): the
// cable's events go to the page, a tab update to discovery, a queued job to the worker, a mouse
// that connected to the settings check; what only a window shows is not taken.

#include "common/messages.h"

namespace kestrova {

class DeviceDiscovery;
class DeviceRuntime;

void deliverWithoutWindow(const Message& message, DeviceRuntime& runtime, DeviceDiscovery& discovery);
// Discovery's, the settings check's and the page's timers, in that order of asking.
void fireWithoutWindow(TimerId id, DeviceRuntime& runtime, DeviceDiscovery& discovery);

} // namespace kestrova
