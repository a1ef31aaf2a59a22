/*
 * Maps a control's event and name to what the About window should do, using one table that is
 * handed to boundEvent for the search.
 */
#include "shell/about_bindings.h"

namespace kestrova {

namespace {

constexpr ControlBinding<AboutEvent> kBindings[] = {
    {ControlEvent::Click, "exit", AboutEvent::Close},
    {ControlEvent::ItemSelect, "combo_lan", AboutEvent::ChooseLanguage},
    {ControlEvent::CheckClick, "check_startup", AboutEvent::SetAutostart},
};

} // namespace

std::optional<AboutEvent> aboutEvent(ControlEvent on, std::string_view control)
{
    return boundEvent(kBindings, on, control);
}

} // namespace kestrova
