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

// GNOME Shell 45 and later load extensions written as ES modules only, and earlier shells only
// the older form; the program ships one of each, and installs the one the running shell loads.
inline constexpr int kOldestGnomeShell = 42;
inline constexpr int kFirstModuleGnomeShell = 45;
// The newest GNOME Shell the module extension's metadata names; a newer shell may decline it.
inline constexpr int kNewestNamedGnomeShell = 48;

struct GnomeExtensionChoice {
    // The folder under the helpers' gnome-shell/ that holds the extension ("42", "45"); empty
    // when no extension fits, and problem says why.
    std::string folder;
    std::string problem;
    // A shell newer than the extension names: it is installed, and GNOME may decline it.
    std::string note;
};

// shellVersion as org.gnome.Shell's ShellVersion ("45.2") or `gnome-shell --version` ("GNOME
// Shell 46.0") gives it.
GnomeExtensionChoice gnomeExtensionFor(std::string_view shellVersion);

} // namespace kestrova
