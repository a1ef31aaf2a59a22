#include "page/dpi_popup_text.h"

#include "protocol/mouse_description.h"

namespace kestrova {

std::string dpiPopupText(int dpiUnits)
{
    return std::string(kDpiPopupPrefix) + std::to_string(static_cast<long long>(dpiUnits) * kMouse.dpiUnit);
}

} // namespace kestrova
