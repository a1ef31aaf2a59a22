#include "connection/bluez/bluez_presence.h"

#include "connection/bluez/bluez_names.h"
#include "protocol/device_ids.h"

namespace kestrova::bluez {

bool MousePresence::Device::usable() const { return isMouseModalias(modalias) && connected && servicesResolved; }

void MousePresence::merge(Device& device, const DeviceProperties& changed)
{
    if (changed.address)
        device.address = *changed.address;
    if (changed.modalias)
        device.modalias = *changed.modalias;
    if (changed.connected)
        device.connected = *changed.connected;
    if (changed.servicesResolved)
        device.servicesResolved = *changed.servicesResolved;
}

// Only a device with the mouse's modalias is usable, so the ids are the mouse's.
DeviceChange MousePresence::change(DeviceEvent event, const std::string& objectPath, const Device& device)
{
    return DeviceChange{event, kBleVendorId, kBleProductId, kBusBluetooth, objectPath, device.address};
}

void MousePresence::reset(const std::map<std::string, DeviceProperties>& devices)
{
    devices_.clear();
    for (const auto& [path, properties] : devices)
        merge(devices_[path], properties);
}

std::optional<DeviceChange> MousePresence::update(const std::string& objectPath, const DeviceProperties& changed)
{
    Device& device = devices_[objectPath];
    const bool before = device.usable();
    const Device old = device;
    merge(device, changed);
    const bool after = device.usable();
    if (after && !before)
        return change(DeviceEvent::Arrival, objectPath, device);
    // The removal carries the name the arrival had.
    if (before && !after)
        return change(DeviceEvent::Removal, objectPath, old);
    return std::nullopt;
}

std::optional<DeviceChange> MousePresence::removed(const std::string& objectPath)
{
    const auto found = devices_.find(objectPath);
    if (found == devices_.end())
        return std::nullopt;
    const Device device = found->second;
    devices_.erase(found);
    if (!device.usable())
        return std::nullopt;
    return change(DeviceEvent::Removal, objectPath, device);
}

std::vector<DeviceChange> MousePresence::serviceGone()
{
    std::vector<DeviceChange> changes;
    for (const auto& [path, device] : devices_)
        if (device.usable())
            changes.push_back(change(DeviceEvent::Removal, path, device));
    devices_.clear();
    return changes;
}

} // namespace kestrova::bluez
