#pragma once
// The kernel HID devices the mouse's connections show on Linux: the cable (one device with its
// status and report collections), a receiver in either of the two layouts a receiver can have,
// and the Bluetooth HID node. Usage pages and report sizes are those of the in-process faces.

#include <string>
#include <vector>

#include "sim/device_paths.h"
#include "sim/uhid_event.h"

namespace kestrova {

enum class ReceiverLayout {
    OneDevice,           // its status and report collections are top-level collections of one
                         // HID device (one hidraw node), the mouse collection a device of its own
    DevicePerCollection, // every collection is a HID device of its own, on interfaces of one
                         // USB device (one physical path, input0, input1, ...)
};

struct UhidNode {
    UhidDeviceSpec device;
    std::vector<CollectionRole> roles; // the collections of the device
};

// `index` tells plugged devices of one kind apart (physical path, serial).
std::vector<UhidNode> cableNodes();
std::vector<UhidNode> receiverNodes(Link kind, int index, ReceiverLayout layout);
std::vector<UhidNode> bluetoothNodes();

} // namespace kestrova
