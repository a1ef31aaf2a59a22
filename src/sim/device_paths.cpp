#include "sim/device_paths.h"

#include "common/collection_naming.h"

#include <array>
#include <cstdio>

namespace kestrova {

namespace {

constexpr const char* kBleDeviceId = "D4F1A8C2B3E0"; // bluetoothAddress() without its colons
constexpr std::uint16_t kSimCompanionVendorId = 0x331A;
constexpr std::uint16_t kSimCompanionProductId = 0x5043;
constexpr std::uint16_t kSimCableProductId = 0x2403;

constexpr std::array<CollectionLayout, 3> k24Collections{{
    {0x0001, 0x0002, 0, 1, CollectionRole::Other},
    {0x000A, 0x0000, 1, 1, CollectionRole::Input},
    {0x000B, 0x0000, 1, 2, CollectionRole::Output},
}};
constexpr std::array<CollectionLayout, 3> k4kACollections{{
    {0x0001, 0x0002, 0, 1, CollectionRole::Other},
    {0x000A, 0x0000, 1, 1, CollectionRole::Input},
    {0xFF00, 0x0001, 1, 2, CollectionRole::Output},
}};
constexpr std::array<CollectionLayout, 3> k4kBCollections{{
    {0x0001, 0x0002, 0, 1, CollectionRole::Other},
    {0xFF00, 0x0001, 1, 1, CollectionRole::Input},
    {0xFF01, 0x0002, 1, 2, CollectionRole::Output},
}};

std::string format(const char* pattern, auto... args)
{
    char text[320];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

} // namespace

std::span<const CollectionLayout> receiverCollections(Link kind)
{
    switch (kind) {
    case Link::Receiver24:
        return k24Collections;
    case Link::Receiver4kA:
        return k4kACollections;
    case Link::Receiver4kB:
        return k4kBCollections;
    default:
        return {};
    }
}

std::uint16_t receiverProductId(Link kind)
{
    return kind == Link::Receiver24 ? kSimReceiver24ProductId : kSimReceiver4kProductId;
}

std::string defaultInstanceKey(int receiverId)
{
    const auto key = 0x2a7b3c4du + 0x01020304u * static_cast<unsigned>(receiverId);
    return format("%08x", key);
}

std::string collectionPath(Link kind, const std::string& instanceKey, const CollectionLayout& c)
{
    // Collections on another interface of the receiver have another parent, so another key.
    const std::string key = c.interfaceNumber == 1 ? instanceKey : std::string(instanceKey.rbegin(), instanceKey.rend());
    return format("\\\\?\\hid#vid_%04x&pid_%04x&mi_%02d&col%02d#7&%s&0&%04d", kSimReceiverVendorId,
                  receiverProductId(kind), c.interfaceNumber, c.collection, key.c_str(), c.collection - 1);
}

std::string collectionPath(Link kind, const std::string& instanceKey, CollectionRole role)
{
    for (const CollectionLayout& c : receiverCollections(kind))
        if (c.role == role)
            return collectionPath(kind, instanceKey, c);
    return {};
}

std::vector<DeviceChange> receiverDeviceChanges(Link kind, const std::string& instanceKey)
{
    const std::uint16_t product = receiverProductId(kind);
    std::vector<DeviceChange> changes;
    changes.push_back({DeviceEvent::Arrival, kSimReceiverVendorId, product, kBusUsb, "", instanceKey});
    if (is4k(kind))
        changes.push_back({DeviceEvent::Arrival, kSimCompanionVendorId, kSimCompanionProductId, kBusUsb, "", instanceKey});
    for (const CollectionLayout& c : receiverCollections(kind)) {
        const std::string path = collectionPath(kind, instanceKey, c);
        changes.push_back({DeviceEvent::Arrival, kSimReceiverVendorId, product, kBusUsb, path, windowsInstanceKey(path)});
    }
    return changes;
}

std::vector<DeviceChange> cableDeviceChanges()
{
    return {{DeviceEvent::Arrival, kSimReceiverVendorId, kSimCableProductId, kBusUsb, "", "2e3f4a5b"},
            {DeviceEvent::Arrival, kSimReceiverVendorId, kSimCableProductId, kBusUsb,
             "\\\\?\\HID#VID_1D57&PID_2403&MI_02#8&1d2c3b4a&0&0000", "1d2c3b4a"}};
}

std::string bluetoothServicePath() { return "/org/bluez/hci0/dev_D4_F1_A8_C2_B3_E0/service0009"; }

std::string bluetoothHidPath()
{
    return format("\\\\?\\HID#{00001812-0000-1000-8000-00805f9b34fb}_Dev_%s&Col01#9&1b2c3d4e&0&0000", kBleDeviceId);
}

std::string bluetoothAddress() { return "D4:F1:A8:C2:B3:E0"; }

std::vector<DeviceChange> bluetoothDeviceChanges()
{
    std::vector<DeviceChange> changes;
    for (const std::string& path : {bluetoothServicePath(), bluetoothHidPath()})
        changes.push_back({DeviceEvent::Arrival, kSimBleVendorId, kSimBleProductId, kBusBluetooth, path, kBleDeviceId});
    return changes;
}

} // namespace kestrova
