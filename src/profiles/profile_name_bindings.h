#pragma once
// What the profile name dialog's buttons ask for: the window binds them through one table.

#include <optional>
#include <string_view>

#include "common/control_events.h"

namespace kestrova {

enum class ProfileNameEvent { Confirm, Cancel };

// Nothing for what the dialog does not take (Enter presses OK, the default button; Escape cancels
// through the window's own close).
std::optional<ProfileNameEvent> profileNameEvent(ControlEvent on, std::string_view control);

} // namespace kestrova
