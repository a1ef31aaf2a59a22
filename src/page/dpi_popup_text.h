#pragma once
// What the DPI popup shows for a DPI the mouse reported.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

inline constexpr std::string_view kDpiPopupPrefix = "DPI :";
// How long the popup stays after the last report (TimerId::DpiPopupClose).
inline constexpr unsigned kDpiPopupLifetimeMs = 2000;

// "DPI :" followed by the DPI (units of 50) x 50 in decimal with no separator ("DPI :800" for 16).
std::string dpiPopupText(int dpiUnits);

} // namespace kestrova
