#pragma once
// Which way of learning the window in front this desktop offers, from its session variables:
// a Wayland session takes the wlroots compositors' window list, else KWin's script or GNOME
// Shell's extension by the desktop's name; an X11 session takes the window manager's
// _NET_ACTIVE_WINDOW. The adapters then say whether that really works.

#include <string>
#include <string_view>

namespace kestrova {

enum class FocusWay { None, X11, Wlroots, KWinScript, GnomeExtension };

struct FocusSession {
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string x11Display;     // DISPLAY
    std::string currentDesktop; // XDG_CURRENT_DESKTOP, ':'-separated
};

// The ways to try in order; on a Wayland session the desktop's own way comes after the
// wlroots list (which the KDE and GNOME compositors do not offer).
struct FocusWays {
    FocusWay first = FocusWay::None;
    FocusWay then = FocusWay::None;
};
FocusWays focusWays(const FocusSession& session);

bool desktopIs(std::string_view currentDesktop, std::string_view name);

} // namespace kestrova
