#pragma once
// Whether the mouse is connected over Bluetooth at start-up. The desktop lists its HID node
// (0x045E/0x0403) as soon as the link is up, but reports only reach the mouse through its GATT
// service: the connection counts as present only when that service is found.

#include <cstdint>

#include "protocol/ble_link.h"
#include "protocol/device_ids.h"
#include "protocol/hid_api.h"

namespace kestrova {

// The mouse's Bluetooth HID node is listed; hid must be initialised.
bool bluetoothHidNodePresent(HidApi& hid);

struct BluetoothPresence {
    bool hidNode = false; // the HID node is listed
    bool service = false; // the transport reaches the mouse's GATT service
    bool present() const { return service; }
};

// ble null: no Bluetooth transport, so never present.
BluetoothPresence bluetoothPresence(HidApi& hid, BleLink* ble);

} // namespace kestrova
