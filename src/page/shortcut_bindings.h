#pragma once
// What the shortcut dialog's controls ask for: the window binds them to these events through one
// table.

#include <array>
#include <optional>
#include <string_view>

#include "common/control_events.h"

namespace kestrova {

enum class ShortcutEvent {
    Confirm,
    Cancel,
    EnterAsKey,
    SetModifier, // number: the box, an index of kModifierBoxes; the box's new state
    BeginKeyCapture,
    EndKeyCapture,
};

struct ShortcutAction {
    ShortcutEvent event;
    int number = 0;

    friend bool operator==(const ShortcutAction&, const ShortcutAction&) = default;
};

// The check boxes of Ctrl, Shift, Alt and Super, in that order.
inline constexpr std::array<std::string_view, 4> kModifierBoxes{"check_flag_1", "check_flag_2", "check_flag_3",
                                                                "check_flag_4"};

// Nothing for what the dialog does not take.
std::optional<ShortcutAction> shortcutAction(ControlEvent on, std::string_view control);

} // namespace kestrova
