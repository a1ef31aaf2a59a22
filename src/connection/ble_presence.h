#pragma once
// Whether the mouse is connected over Bluetooth at start-up: its HID device is listed.

#include <cstdint>

#include "protocol/hid_api.h"

namespace kestrova {

inline constexpr std::uint16_t kBleVendorId = 0x045E;
inline constexpr std::uint16_t kBleProductId = 0x0403;

bool bluetoothMousePresent(HidApi& hid);

} // namespace kestrova
