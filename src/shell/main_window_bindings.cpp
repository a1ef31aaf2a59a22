#include "shell/main_window_bindings.h"

namespace kestrova {

namespace {

using E = ControlEvent;

constexpr ControlBinding<MainWindowEvent> kBindings[] = {
    {E::Click, "exit_btn", MainWindowEvent::HideToTray},
    {E::Click, "min_btn", MainWindowEvent::Minimize},
    {E::Click, "max_btn", MainWindowEvent::ToggleMaximized},
    {E::Click, "btn_website", MainWindowEvent::OpenWebsite},
    {E::Click, "about_btn", MainWindowEvent::OpenAbout},
    {E::Click, "btn_app_rules", MainWindowEvent::OpenAppRules},
    {E::ItemSelect, "combo_lan", MainWindowEvent::ChooseLanguage},
    {E::CheckClick, "check_startup", MainWindowEvent::SetAutostart},
    {E::CheckClick, "check_restore", MainWindowEvent::SetRestoreSettings},
};

} // namespace

std::optional<MainWindowEvent> mainWindowEvent(ControlEvent on, std::string_view control)
{
    return boundEvent(kBindings, on, control);
}

} // namespace kestrova
