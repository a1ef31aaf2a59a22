#pragma once
// The DPI popup's place and life: it sits in the lower right of the work area and stays until
// two seconds after the last DPI report (TimerId::DpiPopupClose). Its text is the main window's
// (shell/dpi_popup_text.h).

#include "common/message_target.h"
#include "page/screen_geometry.h"

namespace kestrova {

inline constexpr unsigned kDpiPopupShowMs = 2000;
inline constexpr int kDpiPopupWidth = 200;
inline constexpr int kDpiPopupHeight = 50;
// From the work area's right and bottom edges to the popup's top-left corner.
inline constexpr int kDpiPopupRightOffset = 210;
inline constexpr int kDpiPopupBottomOffset = 60;

// Measured from the work area's own right and bottom edges, so that a panel on the left or at
// the top does not push the popup off the work area.
WindowPlacement dpiPopupPlacement(const ScreenRect& workArea);

enum class DpiPopupAction {
    Create, // no popup is shown: create one with the text
    Update, // the popup is shown: replace its text
};

class DpiPopupState {
public:
    explicit DpiPopupState(MessageTarget& target) : target_(target) {}

    // A DPI report: restarts the close timer with two seconds and says what to do with the
    // popup.
    DpiPopupAction report();

    // True for TimerId::DpiPopupClose: the timer is killed and the popup is to be closed (and
    // forgotten; the next report creates a new one).
    bool onTimer(TimerId id);

    // The popup went away otherwise (the main window closes it at exit): the timer is killed.
    void closed();

    bool shown() const { return shown_; }

private:
    MessageTarget& target_;
    bool shown_ = false;
};

} // namespace kestrova
