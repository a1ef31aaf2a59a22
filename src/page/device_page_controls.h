#pragma once
// Names and values the device page's state code shares between its files: the controls of the
// skin it reaches and a few fixed values of the status handling.

#include <cstdint>

namespace kestrova::page_detail {

namespace control {
inline constexpr const char* kWired = "ms_5_wired";
inline constexpr const char* kWireless = "ms_5_wireless";
inline constexpr const char* kWireless4k = "ms_5_wireless_4k";
inline constexpr const char* kBle = "ms_5_BLE";
inline constexpr const char* kPowerProgress = "ms_5_progress_power";
inline constexpr const char* kPowerLabel = "ms_5_label_power";
inline constexpr const char* kLightCombo = "ms_5_combo_light";
} // namespace control

inline constexpr const char16_t* kChargingTextKey = u"charging_text";
inline constexpr int kFullBattery = 100;
inline constexpr int kChargeStep = 2;
inline constexpr std::uintptr_t kDpiPopupWithValue = 4;
inline constexpr std::uint8_t kBleIgnoredReplyA2 = 0xA2;
inline constexpr std::uint8_t kBleIgnoredReplyA9 = 0xA9;
inline constexpr std::uint32_t kCableStateHigh = 0x7F00;
inline constexpr std::uint32_t kStatusWordFirst = 0x1000;
inline constexpr std::uint32_t kStatusWordLast = 0x9000;

} // namespace kestrova::page_detail
