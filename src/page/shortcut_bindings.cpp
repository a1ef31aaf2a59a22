/*
 * Matches the shortcut dialog's controls to its events through one constant table, searched by
 * boundEvent.
 */
#include "page/shortcut_bindings.h"

namespace kestrova {

namespace {

using E = ControlEvent;
using S = ShortcutEvent;

// The number of a SetModifier row must equal its index in kModifierBoxes, because the window uses
// it to pick the flag. Focus entering and leaving the key edit starts and ends the capture.
constexpr ControlBinding<ShortcutAction> kBindings[] = {
    {E::Click, "btn_ok", {S::Confirm}},
    {E::Click, "btn_cancel", {S::Cancel}},
    {E::Click, "btn_exit", {S::Cancel}},
    {E::Click, "btn_key_enter", {S::EnterAsKey}},
    {E::CheckClick, kModifierBoxes[0], {S::SetModifier, 0}},
    {E::CheckClick, kModifierBoxes[1], {S::SetModifier, 1}},
    {E::CheckClick, kModifierBoxes[2], {S::SetModifier, 2}},
    {E::CheckClick, kModifierBoxes[3], {S::SetModifier, 3}},
    {E::SetFocus, "edit_key", {S::BeginKeyCapture}},
    {E::KillFocus, "edit_key", {S::EndKeyCapture}},
};

} // namespace

std::optional<ShortcutAction> shortcutAction(ControlEvent on, std::string_view control)
{
    return boundEvent(kBindings, on, control);
}

} // namespace kestrova
