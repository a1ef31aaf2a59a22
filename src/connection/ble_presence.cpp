#include "connection/ble_presence.h"

namespace kestrova {

bool bluetoothMousePresent(HidApi& hid) { return !hid.enumerate(kBleVendorId, kBleProductId).empty(); }

} // namespace kestrova
