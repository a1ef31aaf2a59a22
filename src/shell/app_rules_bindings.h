#pragma once
// What the rules window's controls ask for: the window binds them through one table.

#include <optional>
#include <string_view>

#include "common/control_events.h"

namespace kestrova {

enum class AppRulesEvent {
    Close,
    AddRule,
    MoveRuleUp,
    MoveRuleDown,
    RemoveRule,
    ChooseDefault, // the default profile list's new item
    InstallGnomeExtension,
};

// Nothing for what the window does not take.
std::optional<AppRulesEvent> appRulesEvent(ControlEvent on, std::string_view control);

} // namespace kestrova
