#pragma once
// What the DPI popup shows for a UM_SHOW_DPI_POPUP message.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

inline constexpr std::string_view kDpiPopupPrefix = "DPI :";
// wParam of a DPI report; lParam then carries the DPI in units of 50.
inline constexpr std::uintptr_t kDpiPopupValueKind = 4;
// How long the popup stays after the last report (TIMER_DPI_POPUP_CLOSE).
inline constexpr unsigned kDpiPopupLifetimeMs = 2000;

// "DPI :" followed, for a DPI report, by lParam x 50 in decimal with no separator ("DPI :800"
// for 16); any other wParam gives the bare "DPI :".
std::string dpiPopupText(std::uintptr_t wParam, std::intptr_t lParam);

} // namespace kestrova
