#include "shell/focus_source_choice.h"

#include "common/ascii_text.h"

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

} // namespace kestrova
