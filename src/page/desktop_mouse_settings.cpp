/*
 * Walks the names of a colon-separated desktop list from left to right and returns the commands of
 * the first one found in a fixed table.
 */
#include "page/desktop_mouse_settings.h"

#include <algorithm>
#include <cctype>

namespace kestrova {

namespace {

struct DesktopSettings {
    std::string_view desktop; // as XDG_CURRENT_DESKTOP names it, in capitals
    std::vector<DesktopCommand> commands;
};

const std::vector<DesktopSettings>& knownDesktops()
{
    static const std::vector<DesktopSettings> desktops = {
        {"KDE", {{"kcmshell6", {"kcm_mouse"}}, {"systemsettings", {"kcm_mouse"}}}},
        {"GNOME", {{"gnome-control-center", {"mouse"}}}},
        {"UNITY", {{"gnome-control-center", {"mouse"}}}},
        {"XFCE", {{"xfce4-mouse-settings", {}}}},
        {"MATE", {{"mate-mouse-properties", {}}}},
        {"X-CINNAMON", {{"cinnamon-settings", {"mouse"}}}},
        {"LXQT", {{"lxqt-config-input", {}}}},
    };
    return desktops;
}

bool sameName(std::string_view name, std::string_view capitals)
{
    return std::ranges::equal(name, capitals, [](char a, char b) {
        // toupper() is defined for unsigned char values, so a negative char has to be cast first.
        // Only name is raised, so the table's names must be in capitals already.
        return std::toupper(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
}

} // namespace

std::vector<DesktopCommand> mouseSettingsCommands(std::string_view currentDesktop)
{
    while (!currentDesktop.empty()) {
        const std::size_t colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        for (const DesktopSettings& known : knownDesktops())
            if (sameName(name, known.desktop))
                return known.commands;
        // "ubuntu:GNOME" fails on "ubuntu", goes on with "GNOME" and matches there. The last name
        // has no colon: npos + 1 would wrap to 0 and repeat it forever, so the view is emptied
        // instead.
        currentDesktop = colon == std::string_view::npos ? std::string_view() : currentDesktop.substr(colon + 1);
    }
    return {};
}

} // namespace kestrova
