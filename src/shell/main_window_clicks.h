#pragma once
// What the main window's own controls ask for, by the control's name: the window binds them to
// these events through one table.

#include <optional>
#include <string_view>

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

// A control's click (buttons) or change (the language list, the check boxes); nothing for a
// control that is not the window's.
std::optional<MainWindowEvent> mainWindowClick(std::string_view control);
std::optional<MainWindowEvent> mainWindowItemSelect(std::string_view control);
std::optional<MainWindowEvent> mainWindowCheckClick(std::string_view control);

} // namespace kestrova
