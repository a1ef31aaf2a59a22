#include "shell/focus_source_choice.h"

#include "common/ascii_text.h"

#include <charconv>

namespace kestrova {

bool desktopIs(std::string_view currentDesktop, std::string_view name)
{
    std::size_t start = 0;
    while (start <= currentDesktop.size()) {
        const std::size_t colon = currentDesktop.find(':', start);
        const std::string_view part = currentDesktop.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (equalIgnoringCase(part, name))
            return true;
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    return false;
}

FocusWays focusWays(const FocusSession& session)
{
    const FocusWay desktops = desktopIs(session.currentDesktop, "KDE")     ? FocusWay::KWinScript
                              : desktopIs(session.currentDesktop, "GNOME") ? FocusWay::GnomeExtension
                                                                           : FocusWay::None;
    if (!session.waylandDisplay.empty()) {
        if (desktops == FocusWay::None)
            return {FocusWay::Wlroots, FocusWay::None};
        return {desktops, FocusWay::Wlroots};
    }
    if (!session.x11Display.empty())
        return {FocusWay::X11, FocusWay::None};
    return {};
}

GnomeExtensionChoice gnomeExtensionFor(std::string_view shellVersion)
{
    constexpr std::string_view kPrefix = "GNOME Shell ";
    std::string_view text = shellVersion;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (text.substr(0, kPrefix.size()) == kPrefix)
        text.remove_prefix(kPrefix.size());
    int major = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), major);
    const bool numberEnds = end == text.data() + text.size() || *end == '.' || *end == ' ' || *end == '\n';
    if (text.empty() || ec != std::errc() || !numberEnds || major <= 0)
        return {{}, "the version of GNOME Shell is not known (\"" + std::string(shellVersion.substr(0, 40)) + "\")", {}};
    const std::string named = "GNOME Shell " + std::to_string(major);
    if (major < kOldestGnomeShell)
        return {{}, named + " is older than the extension supports (" + std::to_string(kOldestGnomeShell) + " or newer)", {}};
    if (major < kFirstModuleGnomeShell)
        return {std::to_string(kOldestGnomeShell), {}, {}};
    GnomeExtensionChoice choice{std::to_string(kFirstModuleGnomeShell), {}, {}};
    if (major > kNewestNamedGnomeShell)
        choice.note = named + " is newer than the extension names (" + std::to_string(kFirstModuleGnomeShell) + " to " +
                      std::to_string(kNewestNamedGnomeShell) + "); GNOME may decline to run it";
    return choice;
}

} // namespace kestrova
