/*
 * Turns plugging, unplugging and Bluetooth presence of the virtual mouse into device changes for
 * one handler. Each observer call picks the list for its connection, and announce() hands it over
 * one change at a time on the calling thread. Without a handler, before start() or after stop(),
 * changes are dropped.
 */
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
    // Taken before mutex_, the same order as in announce(); the reverse could deadlock the two.
    std::lock_guard dispatch(dispatch_);
    std::lock_guard lock(mutex_);
    handler_ = nullptr;
}

void SimDeviceEvents::announce(bool arrival, std::vector<DeviceChange> changes)
{
    if (!arrival)
        std::reverse(changes.begin(), changes.end());
    std::lock_guard dispatch(dispatch_);
    for (DeviceChange& change : changes) {
        Handler handler;
        {
            // Read afresh for each change, so that a handler which calls stop() does not get the
            // rest of the list.
            std::lock_guard lock(mutex_);
            handler = handler_;
        }
        if (!handler)
            return;
        change.event = arrival ? DeviceEvent::Arrival : DeviceEvent::Removal;
        handler(change);
    }
}

void SimDeviceEvents::cablePlugged(bool plugged) { announce(plugged, cableDeviceChanges()); }

void SimDeviceEvents::receiverPlugged(const ReceiverInfo& receiver, bool plugged)
{
    announce(plugged, receiverDeviceChanges(receiver.id, receiver.kind, receiver.instanceKey));
}

void SimDeviceEvents::bluetoothPresence(bool up) { announce(up, bluetoothDeviceChanges()); }

} // namespace kestrova
