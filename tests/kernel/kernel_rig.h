#pragma once
// What the suites that run inside the Linux guest (scripts/kernel_guest.sh) share: the virtual
// mouse as kernel HID devices through /dev/uhid, waits for its nodes and for udev, and
// kestrova-ctl run with a time bound.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/udev/udev_monitor.h"
#include "sim/simulated_devices.h"
#include "sim/uhid_mouse.h"
#include "support/accessible_tree.h"
#include "support/run_program.h"

namespace kestrova::test {

// Longer than any one command of kestrova-ctl may take; a run that reaches it hangs.
inline constexpr int kCommandBoundSeconds = 90;
inline constexpr int kTimedOut = 124; // timeout(1)'s exit status

// kestrova-ctl with these arguments, ended by timeout(1) at kCommandBoundSeconds.
ProgramResult runCtl(const std::vector<std::string>& args);
// The same as another user (uid and gid 65534, no supplementary groups).
ProgramResult runCtlAsNobody(const std::vector<std::string>& args);


// The hidraw nodes whose hid device is one of the mouse's ("/dev/hidrawN"), in node order.
std::vector<std::string> mouseNodes();

// Watches udev's hidraw events, so that a test waits for the mouse's nodes to come or go
// instead of looking again and again.
class NodeWatch {
public:
    NodeWatch();
    // Waits (bounded) until exactly `count` mouse nodes exist and udev has handled every event.
    bool settle(std::size_t count);

private:
    UdevMonitor monitor_;
};
// How many kernel devices these connections make.
std::size_t nodeCount(const std::vector<Link>& connections, ReceiverLayout layout);

// The virtual mouse with these connections, in real time, as kernel devices.
class UhidRig {
public:
    UhidRig(const std::vector<Link>& connections, ReceiverLayout layout);
    UhidRig(const UhidRig&) = delete;
    UhidRig& operator=(const UhidRig&) = delete;

    // The devices are there and udev has handled them; false (with the reason in error()) when
    // not in time.
    bool ready();
    // Waits for `count` nodes after a plug or unplug.
    bool settle(std::size_t count) { return watch_.settle(count); }
    std::string error() const;
    VirtualMouse& mouse() { return devices_.mouse(); }
    // A control line of --simulate's socket.
    std::string command(const std::string& line) { return devices_.handleCommand(line); }

private:
    std::size_t expected_;
    // Before the devices, so that it hears them come.
    NodeWatch watch_;
    SimulatedDevices devices_;
    UhidMouse uhid_;
};

} // namespace kestrova::test
