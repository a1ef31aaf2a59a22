#pragma once
// Everything --simulate puts in place of the hardware: the virtual mouse with the connections
// asked for, its faces as the program's ports, its control protocol, and (in real time) the pump
// that keeps its clock in step with the steady clock. The program's own pauses still use
// SteadyClock; only the mouse lives on the virtual clock.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/real_time_pump.h"
#include "sim/sim_cable.h"
#include "sim/sim_control.h"
#include "sim/sim_device_events.h"
#include "sim/sim_gatt.h"
#include "sim/sim_hid_api.h"
#include "sim/sim_sleep_events.h"
#include "sim/virtual_mouse.h"

namespace kestrova {

// How often the simulated mouse sends its battery packet unless told otherwise ("battery-interval"):
// well inside the 6 s after which a receiver whose mouse sends nothing counts as gone.
inline constexpr Milliseconds kSimulatedBatteryInterval{2000};

// The value of --simulate: the connections in the order given, or why it was refused.
struct SimulateOption {
    std::vector<Link> connections;
    std::string error; // empty when the value was taken

    bool ok() const { return error.empty(); }
};

// "cable", "2.4g", "4k-a", "4k-b", "ble", comma-separated; an empty value means "2.4g". A receiver
// named twice gives two receivers of that kind; the cable and Bluetooth count once.
SimulateOption parseSimulateOption(std::string_view value);

enum class SimTiming {
    RealTime, // for --simulate: the pump moves the mouse's clock, reads wait real time
    Virtual,  // for tests: nothing moves the clock but the caller
};

class SimulatedDevices {
public:
    explicit SimulatedDevices(const std::vector<Link>& connections, SimTiming timing = SimTiming::RealTime);
    ~SimulatedDevices();
    SimulatedDevices(const SimulatedDevices&) = delete;
    SimulatedDevices& operator=(const SimulatedDevices&) = delete;

    CableLibrary& cable() { return cable_; }
    HidApi& hidApi() { return hid_; }
    GattPort& gatt() { return gatt_; }
    DeviceEvents& deviceEvents() { return events_; }
    SleepEvents& sleepEvents() { return sleep_; }

    // For the control socket's handler; may be called from any thread.
    std::string handleCommand(std::string_view line) { return control_.handleCommand(line); }

    VirtualMouse& mouse() { return mouse_; }
    VirtualClock& clock() { return clock_; }

private:
    VirtualClock clock_;
    VirtualMouse mouse_{clock_};
    SimCable cable_{mouse_};
    SimHidApi hid_{mouse_, clock_};
    SimGatt gatt_{mouse_};
    SimDeviceEvents events_{mouse_};
    SimSleepEvents sleep_;
    SimControl control_{mouse_, &sleep_};
    // Last, so that it stops before anything its callbacks reach is torn down.
    std::optional<RealTimePump> pump_;
};

} // namespace kestrova
