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

TEST(FocusSourceChoice, TheGnomeExtensionIsTheOneTheRunningShellLoads)
{
    struct Case {
        const char* version;
        const char* folder;
        bool note;
    };
    const Case cases[] = {
        {"42.9", "42", false},
        {"GNOME Shell 44.2\n", "42", false},
        {"45.0", "45", false},
        {"GNOME Shell 46.rc", "45", false},
        {"48.1", "45", false},
        // Newer than the metadata names: installed, with a word of warning.
        {"49.0", "45", true},
        // Older than either extension, or no version at all.
        {"41.5", "", false},
        {"3.38.4", "", false},
        {"", "", false},
        {"GNOME Shell", "", false},
        {"45beta", "", false},
        {"99999999999999999999", "", false},
    };
    for (const Case& c : cases) {
        const GnomeExtensionChoice choice = gnomeExtensionFor(c.version);
        EXPECT_EQ(choice.folder, c.folder) << c.version;
        EXPECT_EQ(choice.problem.empty(), !choice.folder.empty()) << c.version << ": " << choice.problem;
        EXPECT_EQ(!choice.note.empty(), c.note) << c.version;
    }
}

} // namespace
} // namespace kestrova
