/*
 * Finds the action for a control's event: first in the table of fixed control names, then, for
 * clicks only, among the numbered preset swatches. Anything else gives nothing.
 */
#include "page/colour_dialog_bindings.h"

namespace kestrova {

namespace {

using E = ControlEvent;
using D = ColourDialogEvent;

constexpr ControlBinding<ColourDialogAction> kBindings[] = {
    {E::Click, "confirm_btn", {D::Confirm}},
    {E::Click, "cancel_btn", {D::Cancel}},
    {E::ColorChanged, kColourPaletteControl, {D::PaletteChanged}},
    {E::ColorChangedButtonUp, kColourPaletteControl, {D::PaletteChanged}},
    {E::TextChanged, "r_edit", {D::EditComponent, 0, ColourComponent::Red}},
    {E::TextChanged, "g_edit", {D::EditComponent, 0, ColourComponent::Green}},
    {E::TextChanged, "b_edit", {D::EditComponent, 0, ColourComponent::Blue}},
};

} // namespace

std::optional<ColourDialogAction> colourDialogAction(ControlEvent on, std::string_view control)
{
    if (const auto bound = boundEvent(kBindings, on, control))
        return bound;
    // Swatches are matched by number instead of by a table row each: a click on mouse_dpi_color_5
    // gives PickPreset with preset 5.
    if (on == E::Click)
        if (const std::optional<int> preset = presetOfControl(control))
            return ColourDialogAction{D::PickPreset, *preset};
    return std::nullopt;
}

} // namespace kestrova
