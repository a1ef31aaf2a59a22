#include "sim/sim_device_events.h"

#include <algorithm>

namespace kestrova {

SimDeviceEvents::SimDeviceEvents(VirtualMouse& mouse) : mouse_(mouse) { mouse_.addObserver(*this); }

SimDeviceEvents::~SimDeviceEvents()
{
    stop();
    mouse_.removeObserver(*this);
}

bool SimDeviceEvents::start(Handler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
    return true;
}

void SimDeviceEvents::stop()
{
    std::lock_guard dispatch(dispatch_);
    std::lock_guard lock(mutex_);
    handler_ = nullptr;
}

void SimDeviceEvents::announce(bool arrival, std::vector<std::string> names)
{
    if (!arrival)
        std::reverse(names.begin(), names.end());
    std::lock_guard dispatch(dispatch_);
    for (const std::string& name : names) {
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            handler = handler_;
        }
        if (!handler)
            return;
        handler(DeviceChange{arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, name});
    }
}

void SimDeviceEvents::cablePlugged(bool plugged) { announce(plugged, cableInterfaceNames()); }

void SimDeviceEvents::receiverPlugged(const ReceiverInfo& receiver, bool plugged)
{
    announce(plugged, receiverInterfaceNames(receiver.kind, receiver.instanceKey));
}

void SimDeviceEvents::bluetoothPresence(bool up) { announce(up, bluetoothInterfaceNames()); }

} // namespace kestrova
