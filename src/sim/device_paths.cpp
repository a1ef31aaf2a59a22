/*
 * Builds the node names, instance keys and arrival events of the simulated connections. One
 * constant table per receiver kind lists its collections, and both the lookup by role and the
 * announced arrivals read it, so the paths they give agree. The functions keep no state, so
 * repeated calls with the same arguments give the same result.
 */
#include "sim/device_paths.h"

#include <array>
#include <cstdio>

namespace kestrova {

namespace {

constexpr const char* kCableInstanceKey = "1d2c3b4a";
constexpr std::uint16_t kSimCompanionVendorId = 0x331A;
constexpr std::uint16_t kSimCompanionProductId = 0x5043;
constexpr std::uint16_t kSimCableProductId = 0x2403;

// Table order counts: arrivals are announced in it, and a lookup by role returns the first match.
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
// The input here has the usage page and usage that k4kACollections gives its output, so usages
// alone do not tell the role; the receiver kind must be known.
constexpr std::array<CollectionLayout, 3> k4kBCollections{{
    {0x0001, 0x0002, 0, 1, CollectionRole::Other},
    {0xFF00, 0x0001, 1, 1, CollectionRole::Input},
    {0xFF01, 0x0002, 1, 2, CollectionRole::Output},
}};

// The arguments must fit the printf conversions in the pattern; a result longer than 319
// characters is cut.
std::string format(const char* pattern, auto... args)
{
    char text[320];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

} // namespace

// The span points into constant tables that live as long as the program. Other link kinds give an
// empty span, so loops over it do nothing.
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
    // Both 4 kHz kinds share a product id, so it cannot tell them apart.
    return kind == Link::Receiver24 ? kSimReceiver24ProductId : kSimReceiver4kProductId;
}

std::string defaultInstanceKey(int receiverId)
{
    // The sum is unsigned, so it wraps instead of overflowing. Id 0 gives "2a7b3c4d" and id 1
    // gives "2b7d3f51".
    const auto key = 0x2a7b3c4du + 0x01020304u * static_cast<unsigned>(receiverId);
    return format("%08x", key);
}

std::string collectionPath(int receiverId, const CollectionLayout& c)
{
    // Collection 2 on interface 1 of receiver 3 becomes "virtual-hid/receiver3/1.2", so a table
    // must not repeat an interface and collection pair.
    return format("virtual-hid/receiver%d/%d.%d", receiverId, c.interfaceNumber, c.collection);
}

std::string collectionPath(int receiverId, Link kind, CollectionRole role)
{
    for (const CollectionLayout& c : receiverCollections(kind))
        if (c.role == role)
            return collectionPath(receiverId, c);
    return {};
}

std::vector<DeviceChange> receiverDeviceChanges(int receiverId, Link kind, const std::string& instanceKey)
{
    const std::uint16_t product = receiverProductId(kind);
    std::vector<DeviceChange> changes;
    changes.push_back({DeviceEvent::Arrival, kSimReceiverVendorId, product, kBusUsb, "", instanceKey});
    // The companion has its own vendor and product ids, so the shared instance key is what ties it
    // to the receiver. Like the USB device, it has an empty node.
    if (is4k(kind))
        changes.push_back({DeviceEvent::Arrival, kSimCompanionVendorId, kSimCompanionProductId, kBusUsb, "", instanceKey});
    for (const CollectionLayout& c : receiverCollections(kind))
        changes.push_back(
            {DeviceEvent::Arrival, kSimReceiverVendorId, product, kBusUsb, collectionPath(receiverId, c), instanceKey});
    return changes;
}

std::vector<DeviceChange> cableDeviceChanges()
{
    return {{DeviceEvent::Arrival, kSimReceiverVendorId, kSimCableProductId, kBusUsb, "", kCableInstanceKey},
            {DeviceEvent::Arrival, kSimReceiverVendorId, kSimCableProductId, kBusUsb, "virtual-hid/cable",
             kCableInstanceKey}};
}

// The device part repeats bluetoothAddress() with underscores for colons; change the two together.
std::string bluetoothServicePath() { return "/org/bluez/hci0/dev_D4_F1_A8_C2_B3_E0/service0009"; }

std::string bluetoothHidPath() { return "virtual-hid/bluetooth"; }

std::string bluetoothAddress() { return "D4:F1:A8:C2:B3:E0"; }

std::vector<DeviceChange> bluetoothDeviceChanges()
{
    std::vector<DeviceChange> changes;
    // The device address serves as the instance key here, pairing the service with the HID
    // collection.
    for (const std::string& path : {bluetoothServicePath(), bluetoothHidPath()})
        changes.push_back({DeviceEvent::Arrival, kSimBleVendorId, kSimBleProductId, kBusBluetooth, path, bluetoothAddress()});
    return changes;
}

} // namespace kestrova
