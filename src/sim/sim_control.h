#pragma once
// The one-line control protocol of the virtual mouse, as --simulate serves it on its control
// socket. Each command gives one line back: "ok", "error: ..." or, for `state`, the JSON state.
//
//   plug|unplug cable|2.4g|4k-a|4k-b|ble
//   press dpi
//   polling 125|250|500|1000
//   lighting N            (0 to 15)
//   battery N             (0 to 100)
//   charging on|off
//   power on|off
//   sleep|wake            the mouse sleeps (nothing reaches the receivers) and wakes (it reports
//                         at once, then as before)
//   forget                the mouse loses its settings, as after a power loss or a reset
//   suspend|resume        the computer goes to sleep and wakes up (the virtual sleep events)
//   battery-interval MS   (0 stops the battery packets)
//   fault NAME on|off|N   NAME: drop-acks, refuse-acks, fail-writes (N: the next N writes),
//                         late-answers (N: delay in ms), no-answers, silent,
//                         unplug-mid-write (N: writes let through first), short-reads
//   state

#include <string>
#include <string_view>

#include "sim/sim_sleep_events.h"
#include "sim/virtual_mouse.h"

namespace kestrova {

class SimControl {
public:
    // sleep may be null: "suspend" and "resume" are then refused.
    explicit SimControl(VirtualMouse& mouse, SimSleepEvents* sleep = nullptr) : mouse_(mouse), sleep_(sleep) {}

    std::string handleCommand(std::string_view line);

private:
    std::string plug(std::string_view connection, bool plugged);
    std::string fault(std::string_view name, std::string_view setting);

    VirtualMouse& mouse_;
    SimSleepEvents* sleep_;
};

} // namespace kestrova
