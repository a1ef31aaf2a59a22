#include "page/dpi_popup_text.h"

#include <cmath>

#include "protocol/mouse_description.h"

namespace kestrova {

namespace {

double linear(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

std::string dpiPopupText(int dpiUnits)
{
    return std::to_string(static_cast<long long>(dpiUnits) * kMouse.dpiUnit) + " DPI";
}

bool darkTextReadsOn(Argb colour)
{
    const double luminance =
        0.2126 * linear(redOf(colour)) + 0.7152 * linear(greenOf(colour)) + 0.0722 * linear(blueOf(colour));
    // Black and white text have equal contrast on a luminance of about 0.179.
    return luminance > 0.179;
}

} // namespace kestrova
