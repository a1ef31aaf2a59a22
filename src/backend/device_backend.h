#pragma once
// What stands behind the device ports for one run of the program or of kestrova-ctl: the
// hardware (hidraw, the cable module, udev hot-plug, the desktop's Bluetooth service) or, for
// --simulate, the virtual mouse in real time (the program's with its control socket).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/sleep_events.h"
#include "connection/bluez/bluez_gatt_port.h"
#include "connection/device_events.h"
#include "connection/gatt_port.h"
#include "page/device_runtime.h"
#include "protocol/cable_library.h"
#include "protocol/hid_api.h"
#include "sim/sim_link.h"
#include "sim/simulated_devices.h"

namespace kestrova {

class ControlSocketServer;
class HidrawHidApi;
class LogindSleepEvents;

class DeviceBackend {
public:
    // The hardware: hidraw, the cable module, udev hot-plug and the desktop's Bluetooth service.
    static std::unique_ptr<DeviceBackend> hardware();
    // The virtual mouse with these connections, and its control socket (see controlSocket()).
    // Tests run it on its virtual clock, without the socket.
    enum class ControlSocket { Open, None };
    static std::unique_ptr<DeviceBackend> simulated(const std::vector<Link>& connections,
                                                    SimTiming timing = SimTiming::RealTime,
                                                    ControlSocket socket = ControlSocket::Open);

    ~DeviceBackend();
    DeviceBackend(const DeviceBackend&) = delete;
    DeviceBackend& operator=(const DeviceBackend&) = delete;

    // The virtual mouse; null on the hardware.
    SimulatedDevices* simulation() { return sim_.get(); }
    HidApi& hid() { return *hid_; }
    // The runtime over this backend's cable: the virtual mouse's, owned here, or the cable
    // module, which the runtime then owns (none when it did not load). Once.
    std::unique_ptr<DeviceRuntime> makeRuntime(const StoreFiles& files, std::filesystem::path storeFile,
                                               DeviceRuntimePorts ports);
    // Null: no Bluetooth.
    GattPort* gatt();
    // The desktop's Bluetooth service as the hardware found it; nothing when simulated.
    std::optional<BluezState> bluetoothState();
    // Null: no hot-plug events. On the hardware, udev's and the Bluetooth service's together.
    DeviceEvents* deviceEvents() { return events_; }
    // The computer's sleep and wake-up: logind's on the hardware, the control socket's
    // "suspend"/"resume" when simulated. Never null; its start() says whether any come.
    SleepEvents& sleepEvents() { return *sleep_; }

    // Why devices of the mouse that are plugged in cannot be opened (hidraw permissions), one
    // line per node; empty when simulated or when every node opens.
    std::vector<std::string> accessProblems();
    // Replaces how accessProblems() finds them, for a backend whose nodes are checked elsewhere.
    void setAccessCheck(std::function<std::vector<std::string>()> check) { accessCheck_ = std::move(check); }

    // Where the virtual mouse's control socket listens; nothing on the hardware or when it could
    // not be set up (notes() says why).
    std::optional<std::filesystem::path> controlSocket() const;
    // What did not work while the backend was put together, for the log.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    DeviceBackend();

    std::unique_ptr<SimulatedDevices> sim_;
    std::unique_ptr<ControlSocketServer> control_;
    std::unique_ptr<HidrawHidApi> realHid_;
    std::unique_ptr<CableLibrary> cableModule_;
    std::unique_ptr<DeviceEvents> realEvents_;
    std::unique_ptr<BluezGattPort> bluez_;
    std::unique_ptr<DeviceEvents> allEvents_;
    std::unique_ptr<LogindSleepEvents> logind_;
    HidApi* hid_ = nullptr;
    DeviceEvents* events_ = nullptr;
    SleepEvents* sleep_ = nullptr;
    std::function<std::vector<std::string>()> accessCheck_;
    std::vector<std::string> notes_;
};

} // namespace kestrova
