#pragma once
// The USB and Bluetooth ids of the mouse and its receivers, as discovery, the cable module and
// the command-line tool look for them.

#include <cstdint>

namespace kestrova {

// The receivers and the cable.
inline constexpr std::uint16_t kMouseVendorId = 0x1D57;
inline constexpr std::uint16_t kReceiver24ProductId = 0xFA60;
inline constexpr std::uint16_t kReceiver4kProductId = 0xFA65;
inline constexpr std::uint16_t kCableProductId = 0x2403;
// Every product of kMouseVendorId that carries the mouse.
inline constexpr std::uint16_t kMouseProductIds[] = {kReceiver24ProductId, kReceiver4kProductId, kCableProductId};

// The mouse over Bluetooth LE.
inline constexpr std::uint16_t kBleVendorId = 0x045E;
inline constexpr std::uint16_t kBleProductId = 0x0403;

} // namespace kestrova
