/*
 * Maps an event kind plus a control's name to what the rules window should do. appRulesEvent hands
 * the constant table to boundEvent, so binding a further action takes one more row here and a case
 * in the window's notify.
 */
#include "shell/app_rules_bindings.h"

namespace kestrova {

namespace {

using E = ControlEvent;

constexpr ControlBinding<AppRulesEvent> kBindings[] = {
    {E::Click, "exit", AppRulesEvent::Close},
    {E::Click, "app_rules_add", AppRulesEvent::AddRule},
    {E::Click, "app_rules_up", AppRulesEvent::MoveRuleUp},
    {E::Click, "app_rules_down", AppRulesEvent::MoveRuleDown},
    {E::Click, "app_rules_remove", AppRulesEvent::RemoveRule},
    {E::ItemSelect, "app_rules_default", AppRulesEvent::ChooseDefault},
    {E::Click, "app_rules_gnome_install", AppRulesEvent::InstallGnomeExtension},
};

} // namespace

std::optional<AppRulesEvent> appRulesEvent(ControlEvent on, std::string_view control)
{
    return boundEvent(kBindings, on, control);
}

} // namespace kestrova
