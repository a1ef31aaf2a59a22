#pragma once
// What the colour dialog's controls ask for: the window binds them to these events through one
// table.

#include <optional>
#include <string_view>

#include "common/control_events.h"
#include "page/colour_dialog_rules.h"

namespace kestrova {

inline constexpr std::string_view kColourPaletteControl = "ColorPallet";

enum class ColourDialogEvent {
    Confirm,
    Cancel,
    PickPreset,     // preset: 1 to 16
    PaletteChanged, // while the user picks and when they let go
    EditComponent,  // component: the edit typed into
};

struct ColourDialogAction {
    ColourDialogEvent event;
    int preset = 0;
    ColourComponent component = ColourComponent::Red;

    friend bool operator==(const ColourDialogAction&, const ColourDialogAction&) = default;
};

// Nothing for what the dialog does not take.
std::optional<ColourDialogAction> colourDialogAction(ControlEvent on, std::string_view control);

} // namespace kestrova
