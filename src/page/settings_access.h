#pragma once
// Whether the page's settings can be changed over the links that are up, and what the page
// shows for it. Settings reports go through the cable, the 2.4 GHz receiver or Bluetooth; a
// 4 kHz receiver takes status packets and read-backs only, so while it is the only link the
// controls that an apply would write are disabled (they still show the mouse's values) and a
// hint says how to change them. Profiles and macros live on the computer and stay editable.

#include <string_view>
#include <vector>

#include "page/page_sections.h"
#include "protocol/page_view.h"

namespace kestrova {

// The hint beside the apply button. A skin may leave it out: the controls are still disabled.
inline constexpr std::string_view kReadOnlyHint = "ms_5_label_settings_read_only";

// Nothing connected counts as writable: the device area then shows no page at all, and edits
// made meanwhile wait for the next link.
SettingsAccess settingsAccess(const PageConnections& connections);

// Every settings control enabled or disabled, then the hint shown or hidden.
std::vector<ControlChange> settingsAccessChanges(SettingsAccess access);

} // namespace kestrova
