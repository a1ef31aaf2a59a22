/*
 * Puts together what stands behind the device ports for one run, over the real hardware or over
 * simulated devices, and owns it. Both factories fill the same hid_, events_ and sleep_ pointers,
 * which point into owned members, so most callers need not know which side they got; the methods
 * that differ test sim_ or bluez_. A cable module, Bluetooth service or control socket that does
 * not come up leaves a line in notes_, and the factory still returns a backend.
 */
#include "backend/device_backend.h"

#include "connection/bluez/bluez_gatt_port.h"
#include "platform/cable_module.h"
#include "platform/control_socket.h"
#include "platform/hidapi/hidraw_access.h"
#include "platform/hidapi/hidraw_hid_api.h"
#include "platform/logind/logind_sleep_events.h"
#include "platform/udev/udev_device_events.h"
#include "protocol/device_ids.h"

namespace kestrova {

namespace {

// Hot-plug from two sources: udev for the nodes, the Bluetooth service for the mouse's link.
class BothDeviceEvents final : public DeviceEvents {
public:
    BothDeviceEvents(DeviceEvents& first, DeviceEvents& second) : first_(first), second_(second) {}
    bool start(Handler handler) override
    {
        // Both sources are started whatever the first one returns: with second_.start() on the
        // left of ||, it cannot be skipped. The first gets a copy of the handler because the
        // second takes it by move.
        const bool one = first_.start(handler);
        return second_.start(std::move(handler)) || one;
    }
    void stop() override
    {
        first_.stop();
        second_.stop();
    }

private:
    DeviceEvents& first_;
    DeviceEvents& second_;
};

} // namespace

DeviceBackend::DeviceBackend() = default;

// The control socket stops before the mouse it drives.
DeviceBackend::~DeviceBackend()
{
    control_.reset();
    // Stopped here because members are destroyed only after this body, so the objects behind both
    // pointers still exist.
    if (events_)
        events_->stop();
    if (sleep_)
        sleep_->stop();
}

std::unique_ptr<DeviceBackend> DeviceBackend::hardware()
{
    std::unique_ptr<DeviceBackend> b(new DeviceBackend());
    b->realHid_ = std::make_unique<HidrawHidApi>();
    b->hid_ = b->realHid_.get();
    auto cable = std::make_unique<CableModule>();
    // Without a loaded module cableModule_ stays null, and makeRuntime() passes that null on.
    if (cable->loaded())
        b->cableModule_ = std::move(cable);
    else
        b->notes_.push_back("cable module not in use: " + cable->loadError());
    b->realEvents_ = std::make_unique<UdevDeviceEvents>();
    b->bluez_ = std::make_unique<BluezGattPort>();
    // A state other than Ready is only noted: the port still joins the events below, and
    // bluetoothState() asks it afresh on each call.
    if (const BluezState state = b->bluez_->state(); state != BluezState::Ready)
        b->notes_.push_back("Bluetooth " + std::string(bluezStateText(state)));
    b->allEvents_ = std::make_unique<BothDeviceEvents>(*b->realEvents_, *b->bluez_);
    b->events_ = b->allEvents_.get();
    b->logind_ = std::make_unique<LogindSleepEvents>();
    b->sleep_ = b->logind_.get();
    b->accessCheck_ = [hid = b->realHid_.get()] { return nodeAccessProblems(*hid, kMouseVendorId, kMouseProductIds); };
    return b;
}

std::unique_ptr<DeviceBackend> DeviceBackend::simulated(const std::vector<Link>& connections, SimTiming timing,
                                                        ControlSocket socket)
{
    std::unique_ptr<DeviceBackend> b(new DeviceBackend());
    b->sim_ = std::make_unique<SimulatedDevices>(connections, timing);
    b->hid_ = &b->sim_->hidApi();
    b->events_ = &b->sim_->deviceEvents();
    b->sleep_ = &b->sim_->sleepEvents();
    if (socket == ControlSocket::None)
        return b;
    std::string error;
    if (const auto folder = controlSocketFolder(error)) {
        // The callback keeps a bare pointer to the simulation, so control_ must never outlive
        // sim_.
        SimulatedDevices* sim = b->sim_.get();
        auto server = std::make_unique<ControlSocketServer>(
            controlSocketPath(*folder), [sim](std::string_view line) { return sim->handleCommand(line); });
        if (server->ok())
            b->control_ = std::move(server);
        else
            b->notes_.push_back("control socket not available: " + server->error());
    } else {
        b->notes_.push_back("control socket not available: " + error);
    }
    return b;
}

std::unique_ptr<DeviceRuntime> DeviceBackend::makeRuntime(const StoreFiles& files, std::filesystem::path storeFile,
                                                          DeviceRuntimePorts ports)
{
    // The simulated cable is only lent, so the backend must outlive that runtime. The hardware's
    // module is moved out, which leaves cableModule_ null for a second call.
    if (sim_)
        return std::make_unique<DeviceRuntime>(files, std::move(storeFile), std::move(ports), &sim_->cable());
    return std::make_unique<DeviceRuntime>(files, std::move(storeFile), std::move(ports), std::move(cableModule_));
}

std::optional<BluezState> DeviceBackend::bluetoothState()
{
    if (!bluez_)
        return std::nullopt;
    return bluez_->state();
}

GattPort* DeviceBackend::gatt()
{
    if (sim_)
        return &sim_->gatt();
    return bluez_.get();
}

std::vector<std::string> DeviceBackend::accessProblems()
{
    return accessCheck_ ? accessCheck_() : std::vector<std::string>{};
}

std::optional<std::filesystem::path> DeviceBackend::controlSocket() const
{
    if (!control_)
        return std::nullopt;
    return control_->path();
}

} // namespace kestrova
