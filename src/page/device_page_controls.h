#pragma once
// Values the device page's state code shares between its files: a few fixed values of the status
// handling.

#include <cstdint>

namespace kestrova::page_detail {

inline constexpr int kFullBattery = 100;
inline constexpr int kChargeStep = 2;
inline constexpr std::uint8_t kBleIgnoredReplyA2 = 0xA2;
inline constexpr std::uint8_t kBleIgnoredReplyA9 = 0xA9;
inline constexpr std::uint32_t kStatusWordFirst = 0x1000;
inline constexpr std::uint32_t kStatusWordLast = 0x9000;

} // namespace kestrova::page_detail
