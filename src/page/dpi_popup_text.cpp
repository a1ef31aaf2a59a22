#include "page/dpi_popup_text.h"

#include "protocol/mouse_description.h"

namespace kestrova {

std::string dpiPopupText(std::uintptr_t wParam, std::intptr_t lParam)
{
    std::string text(kDpiPopupPrefix);
    // Unsigned arithmetic, so that a nonsense lParam wraps instead of overflowing.
    if (wParam == kDpiPopupValueKind)
        text += std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(lParam) *
                                                         static_cast<std::uint64_t>(kMouse.dpiUnit)));
    return text;
}

} // namespace kestrova
