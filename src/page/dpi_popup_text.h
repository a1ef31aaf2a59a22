#pragma once
// What the DPI popup shows for a UM_SHOW_DPI_POPUP message: the DPI with its unit, beside the
// stage's number on the stage's colour, as the mouse's own light shows it.

#include <cstdint>
#include <string>

#include "page/page_values.h"

namespace kestrova {

// wParam of a DPI report; lParam then carries the DPI in units of 50.
inline constexpr std::uintptr_t kDpiPopupValueKind = 4;
// How long the popup stays after the last report (TIMER_DPI_POPUP_CLOSE).
inline constexpr unsigned kDpiPopupLifetimeMs = 2000;

// For a DPI report, lParam x 50 in decimal with no separator and the unit ("800 DPI" for 16);
// any other wParam gives the unit alone.
std::string dpiPopupText(std::uintptr_t wParam, std::intptr_t lParam);

// The stage the mouse went to: its number from 1 and its colour.
struct DpiPopupStage {
    int number = 0;
    Argb colour = kOpaqueBlack;

    friend bool operator==(const DpiPopupStage&, const DpiPopupStage&) = default;
};

// Whether the stage's number reads better in dark text than in light on its colour (the one of
// the two with the higher contrast ratio).
bool darkTextReadsOn(Argb colour);

} // namespace kestrova
