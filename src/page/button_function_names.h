#pragma once
// The functions of the assignment menu by name ("volume-up", "shortcut:ctrl+shift+f5"), so that
// kestrova-ctl and the session service set a button without the window, under the window's rule
// that one of buttons 1 to 16 stays a left click.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/button_assignment.h"
#include "protocol/profile_config.h"

namespace kestrova {

inline constexpr std::string_view kShortcutPrefix = "shortcut:";

struct NamedButtonFunction {
    std::string name;
    std::uint8_t code = 0;
};

// The menu's functions that need no dialog, in code order; a shortcut is named by its form
// instead, and a macro needs the window's macro list.
std::vector<NamedButtonFunction> namedButtonFunctions();

// A function given by name: its code and, for a shortcut, the keys.
struct ButtonFunctionChoice {
    std::uint8_t code = 0;
    std::optional<ShortcutChoice> shortcut;
};

enum class ButtonChangeRefusal {
    NoSuchButton,   // a slot outside 1 to 18
    NoSuchFunction, // no function of that name
    NotAShortcut,   // "shortcut:..." that names no keys, or a key twice
    LastLeftClick,  // the last left click of buttons 1 to 16
};

// Why a change was refused, in words: slot and function as they were given.
std::string buttonChangeRefusalText(ButtonChangeRefusal refusal, std::string_view slot, std::string_view function);

// The function named name (case ignored), or why there is none.
std::optional<ButtonFunctionChoice> parseButtonFunction(std::string_view name, ButtonChangeRefusal* refusal);

// Gives button slot (1 to 18) of record the function; nothing changes when it is refused.
std::optional<ButtonChangeRefusal> setButtonFunction(ProfileConfig& record, std::size_t slot,
                                                     const ButtonFunctionChoice& choice);
// The same with the function by name.
std::optional<ButtonChangeRefusal> setButtonFunction(ProfileConfig& record, std::size_t slot, std::string_view name);

} // namespace kestrova
