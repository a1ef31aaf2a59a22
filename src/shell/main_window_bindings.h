#pragma once
// What the main window's own controls ask for, by what the control did and its name: the window
// binds them to these events through one table.

#include <optional>
#include <string_view>

#include "common/control_events.h"

namespace kestrova {

enum class MainWindowEvent {
    HideToTray,
    Minimize,
    ToggleMaximized,
    OpenWebsite,
    OpenAbout,
    OpenAppRules,
    ChooseLanguage,  // the language list's item changed
    SetAutostart,    // the check box's new state
    SetRestoreSettings,
};

// A button's click, the language list's change, a check box's new state; nothing for what the
// window does not take.
std::optional<MainWindowEvent> mainWindowEvent(ControlEvent on, std::string_view control);

} // namespace kestrova
