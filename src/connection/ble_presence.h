#pragma once
// Whether the mouse is connected over Bluetooth at start-up: its HID device is listed.

#include <cstdint>

#include "protocol/device_ids.h"
#include "protocol/hid_api.h"

namespace kestrova {

bool bluetoothMousePresent(HidApi& hid);

} // namespace kestrova
