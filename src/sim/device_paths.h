#pragma once
// The ids, HID collections, node names and device changes of the mouse's connections. A node
// name only tells one collection from another; what pairs the collections of one receiver is the
// instance key that comes with each of them, the receiver's own.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "connection/device_events.h"
#include "sim/sim_link.h"

namespace kestrova {

inline constexpr std::uint16_t kSimReceiverVendorId = 0x1D57;
inline constexpr std::uint16_t kSimReceiver24ProductId = 0xFA60;
inline constexpr std::uint16_t kSimReceiver4kProductId = 0xFA65;
inline constexpr std::uint16_t kSimBleVendorId = 0x045E;
inline constexpr std::uint16_t kSimBleProductId = 0x0403;

enum class CollectionRole {
    Output, // reports go to the mouse through it (feature reports, or 4 kHz output reports)
    Input,  // its input reports carry the status packets
    Other,  // the receiver's plain mouse collection
};

struct CollectionLayout {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    int interfaceNumber = 0;
    int collection = 1; // colNN, from 1
    CollectionRole role = CollectionRole::Other;
};

std::span<const CollectionLayout> receiverCollections(Link kind);
std::uint16_t receiverProductId(Link kind);

// Eight hex digits, different for every receiver id.
std::string defaultInstanceKey(int receiverId);

// The node name of one collection of receiver `receiverId`, different for every receiver and
// collection.
std::string collectionPath(int receiverId, const CollectionLayout& collection);
// The path of the receiver's first collection with that role; empty when it has none.
std::string collectionPath(int receiverId, Link kind, CollectionRole role);
// The arrivals a receiver's plug-in announces: its USB device (for a 4 kHz receiver also its
// companion chip) and then each HID collection, whose node is its collection path. All of them
// carry the receiver's instance key.
std::vector<DeviceChange> receiverDeviceChanges(int receiverId, Link kind, const std::string& instanceKey);

// The cable's USB device and its HID node.
std::vector<DeviceChange> cableDeviceChanges();

// Bluetooth: the GATT service's object path, the HID collection whose presence says the mouse
// is connected, and the device's address.
std::string bluetoothServicePath();
std::string bluetoothHidPath();
std::string bluetoothAddress();
// The arrivals of the service and the HID collection, each with its path as the node.
std::vector<DeviceChange> bluetoothDeviceChanges();

} // namespace kestrova
