#include "shell/focus_source_choice.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(FocusSourceChoice, EachSessionTriesItsDesktopsWay)
{
    struct Case {
        FocusSession session;
        FocusWay first;
        FocusWay then;
    };
    const Case cases[] = {
        {{"wayland-1", "", "sway"}, FocusWay::Wlroots, FocusWay::None},
        {{"wayland-0", ":0", "Hyprland"}, FocusWay::Wlroots, FocusWay::None},
        // KWin and GNOME Shell list no windows to other clients; their own helpers come first.
        {{"wayland-0", ":1", "KDE"}, FocusWay::KWinScript, FocusWay::Wlroots},
        {{"wayland-0", "", "ubuntu:GNOME"}, FocusWay::GnomeExtension, FocusWay::Wlroots},
        // An X11 session, KDE's included, has the window manager's _NET_ACTIVE_WINDOW.
        {{"", ":0", "KDE"}, FocusWay::X11, FocusWay::None},
        {{"", ":0", "XFCE"}, FocusWay::X11, FocusWay::None},
        {{"", "", "GNOME"}, FocusWay::None, FocusWay::None},
    };
    for (const Case& c : cases) {
        const FocusWays ways = focusWays(c.session);
        EXPECT_EQ(ways.first, c.first) << c.session.currentDesktop << " " << c.session.waylandDisplay;
        EXPECT_EQ(ways.then, c.then) << c.session.currentDesktop << " " << c.session.waylandDisplay;
    }
}

TEST(FocusSourceChoice, DesktopNamesAreListItems)
{
    EXPECT_TRUE(desktopIs("ubuntu:GNOME", "gnome"));
    EXPECT_TRUE(desktopIs("KDE", "KDE"));
    EXPECT_FALSE(desktopIs("GNOME-Flashback:GNOME-Classic", "GNOME"));
    EXPECT_FALSE(desktopIs("", "KDE"));
}

} // namespace
} // namespace kestrova
