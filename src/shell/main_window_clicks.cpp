#include "shell/main_window_clicks.h"

#include <span>
#include <utility>

namespace kestrova {

namespace {

using Binding = std::pair<std::string_view, MainWindowEvent>;

constexpr Binding kClicks[] = {
    {"exit_btn", MainWindowEvent::HideToTray},
    {"min_btn", MainWindowEvent::Minimize},
    {"max_btn", MainWindowEvent::ToggleMaximized},
    {"btn_website", MainWindowEvent::OpenWebsite},
    {"about_btn", MainWindowEvent::OpenAbout},
    {"btn_app_rules", MainWindowEvent::OpenAppRules},
};

constexpr Binding kItemSelects[] = {
    {"combo_lan", MainWindowEvent::ChooseLanguage},
};

constexpr Binding kCheckClicks[] = {
    {"check_startup", MainWindowEvent::SetAutostart},
    {"check_restore", MainWindowEvent::SetRestoreSettings},
};

std::optional<MainWindowEvent> bound(std::span<const Binding> table, std::string_view control)
{
    for (const auto& [name, event] : table)
        if (control == name)
            return event;
    return std::nullopt;
}

} // namespace

std::optional<MainWindowEvent> mainWindowClick(std::string_view control) { return bound(kClicks, control); }

std::optional<MainWindowEvent> mainWindowItemSelect(std::string_view control) { return bound(kItemSelects, control); }

std::optional<MainWindowEvent> mainWindowCheckClick(std::string_view control) { return bound(kCheckClicks, control); }

} // namespace kestrova
