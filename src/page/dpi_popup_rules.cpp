#include "page/dpi_popup_rules.h"

#include "common/messages.h"

namespace kestrova {

WindowPlacement dpiPopupPlacement(const ScreenRect& workArea)
{
    return {workArea.right - kDpiPopupRightOffset, workArea.bottom - kDpiPopupBottomOffset, kDpiPopupWidth,
            kDpiPopupHeight};
}

DpiPopupAction DpiPopupState::report()
{
    target_.killTimer(TIMER_DPI_POPUP_CLOSE);
    target_.setTimer(TIMER_DPI_POPUP_CLOSE, kDpiPopupShowMs);
    if (shown_)
        return DpiPopupAction::Update;
    shown_ = true;
    return DpiPopupAction::Create;
}

bool DpiPopupState::onTimer(unsigned id)
{
    if (id != TIMER_DPI_POPUP_CLOSE)
        return false;
    target_.killTimer(TIMER_DPI_POPUP_CLOSE);
    shown_ = false;
    return true;
}

void DpiPopupState::closed()
{
    target_.killTimer(TIMER_DPI_POPUP_CLOSE);
    shown_ = false;
}

} // namespace kestrova
