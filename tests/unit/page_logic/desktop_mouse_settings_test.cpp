/*
 * Checks which programs are offered for the system's mouse settings, given a colon-separated list
 * of desktop names. The first known name decides, and an unknown desktop gives an empty list.
 */
#include <gtest/gtest.h>

#include "page/desktop_mouse_settings.h"

namespace kestrova {
namespace {

TEST(DesktopMouseSettings, TheFirstDesktopOfTheListThatHasThemNamesTheProgram)
{
    const std::vector<DesktopCommand> kde = {{"kcmshell6", {"kcm_mouse"}}, {"systemsettings", {"kcm_mouse"}}};
    const std::vector<DesktopCommand> gnome = {{"gnome-control-center", {"mouse"}}};
    struct Case {
        const char* desktop;
        std::vector<DesktopCommand> expected;
    };
    // Names match regardless of case but only as a whole, so GNOMEX finds nothing. KDE:GNOME gives
    // the KDE programs because KDE stands first.
    const Case cases[] = {
        {"KDE", kde},
        {"kde", kde},
        {"ubuntu:GNOME", gnome},
        {"Unity", gnome},
        {"GNOME-Flashback:GNOME", gnome},
        {"KDE:GNOME", kde},
        {"XFCE", {{"xfce4-mouse-settings", {}}}},
        {"X-Cinnamon", {{"cinnamon-settings", {"mouse"}}}},
        {"sway", {}},
        {"Hyprland", {}},
        {"", {}},
        {"::", {}},
        {"GNOMEX", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mouseSettingsCommands(c.desktop), c.expected) << '"' << c.desktop << '"';
}

} // namespace
} // namespace kestrova
