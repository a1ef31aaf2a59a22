#pragma once
// What the About window's controls ask for: the window binds them through one table.

#include <optional>
#include <string_view>

#include "common/control_events.h"

namespace kestrova {

enum class AboutEvent {
    Close,
    ChooseLanguage, // the language list's new item
    SetAutostart,   // the check box's new state
};

// Nothing for what the window does not take.
std::optional<AboutEvent> aboutEvent(ControlEvent on, std::string_view control);

} // namespace kestrova
