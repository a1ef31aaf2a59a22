/*
 * Keeps the popup's shown flag in step with its close timer, so that a report either creates the
 * popup or prolongs it.
 */
#include "page/dpi_popup_rules.h"

#include "common/messages.h"

namespace kestrova {

WindowPlacement dpiPopupPlacement(const ScreenRect& workArea)
{
    // A work area ending at 1920, 1040 puts the corner at 1710, 980, which leaves 10 units free on
    // both sides.
    return {workArea.right - kDpiPopupRightOffset, workArea.bottom - kDpiPopupBottomOffset, kDpiPopupWidth,
            kDpiPopupHeight};
}

DpiPopupAction DpiPopupState::report()
{
    target_.killTimer(TimerId::DpiPopupClose);
    target_.setTimer(TimerId::DpiPopupClose, kDpiPopupShowMs);
    if (shown_)
        return DpiPopupAction::Update;
    shown_ = true;
    return DpiPopupAction::Create;
}

bool DpiPopupState::onTimer(TimerId id)
{
    if (id != TimerId::DpiPopupClose)
        return false;
    target_.killTimer(TimerId::DpiPopupClose);
    shown_ = false;
    return true;
}

void DpiPopupState::closed()
{
    target_.killTimer(TimerId::DpiPopupClose);
    shown_ = false;
}

} // namespace kestrova
