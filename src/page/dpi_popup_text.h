#pragma once
// What the DPI popup shows for a DPI the mouse reported: the DPI with its unit, beside the
// stage's number on the stage's colour, as the mouse's own light shows it.

#include <cstdint>
#include <string>

#include "page/page_values.h"

namespace kestrova {

// How long the popup stays after the last report (TimerId::DpiPopupClose).
inline constexpr unsigned kDpiPopupLifetimeMs = 2000;

// The DPI (given in units of 50) x 50 in decimal with no separator, and the unit ("800 DPI" for 16).
std::string dpiPopupText(int dpiUnits);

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
