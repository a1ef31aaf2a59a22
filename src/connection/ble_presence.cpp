/*
 * Looks for the HID node and the GATT service independently of each other.
 */
#include "connection/ble_presence.h"

namespace kestrova {

bool bluetoothHidNodePresent(HidApi& hid) { return !hid.enumerate(kBleVendorId, kBleProductId).empty(); }

BluetoothPresence bluetoothPresence(HidApi& hid, BleLink* ble)
{
    BluetoothPresence p;
    // init() must succeed before the enumeration; a failure counts as no node.
    p.hidNode = hid.init() == 0 && bluetoothHidNodePresent(hid);
    p.service = ble && ble->mouseServiceFound();
    return p;
}

} // namespace kestrova
