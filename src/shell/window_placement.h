#pragma once
// Where the main window opens: where and how large it was when the user last left it, and
// whether it was maximised, as long as that place is still on one of the screens; otherwise
// its first size, centred on the primary screen.

#include <optional>
#include <span>

#include "page/screen_geometry.h"

namespace kestrova {

// The main window as the user left it.
struct LeftWindow {
    WindowPlacement normal; // its place and size when it is not maximised
    bool maximized = false;
    friend bool operator==(const LeftWindow&, const LeftWindow&) = default;
};

// The part of the title bar that must lie on a screen for the window to be moved from there.
inline constexpr int kTitleGrabHeight = 20;

// The stored place on the screen (work area) that holds the middle of its title bar, moved and
// shrunk as little as needed to lie wholly on that screen, but never below minimum; nothing
// when no screen holds it (that screen was unplugged) or nothing sensible was stored.
std::optional<WindowPlacement> restoredPlace(const WindowPlacement& stored, std::span<const ScreenRect> screens,
                                             int minimumWidth, int minimumHeight);

} // namespace kestrova
