#pragma once
// Plug and unplug of the virtual mouse's connections as device arrivals and removals: vendor,
// product, bus, the node names its HID library face lists, and the receiver's instance key.

#include <mutex>
#include <string>
#include <vector>

#include "connection/device_events.h"
#include "sim/virtual_mouse.h"

namespace kestrova {

class SimDeviceEvents final : public DeviceEvents, private MouseObserver {
public:
    explicit SimDeviceEvents(VirtualMouse& mouse);
    ~SimDeviceEvents() override;
    SimDeviceEvents(const SimDeviceEvents&) = delete;
    SimDeviceEvents& operator=(const SimDeviceEvents&) = delete;

    bool start(Handler handler) override;
    void stop() override;

private:
    void cablePlugged(bool plugged) override;
    void receiverPlugged(const ReceiverInfo& receiver, bool plugged) override;
    void bluetoothPresence(bool up) override;
    // Arrivals in the order a device announces its interfaces, removals in the reverse order.
    void announce(bool arrival, std::vector<DeviceChange> changes);

    VirtualMouse& mouse_;
    // Held while the handler runs, so that stop() returns only when no call is under way.
    // Recursive: the handler may cause another event (or stop) on the same thread.
    std::recursive_mutex dispatch_;
    std::mutex mutex_;
    Handler handler_;
};

} // namespace kestrova
