#pragma once
// What the hook reports for an X key or button: the Windows virtual key of a key on the current
// keyboard layout, and the mouse message of a button. Keys that type a letter or a digit report
// the letter or digit of the user's layout (the key beside Tab reports A on a French keyboard);
// the other keys report the virtual key of what they are, or, for punctuation the layout moves
// around, of where they sit on a US keyboard.

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>

namespace kestrova {

// 0 when the key has no virtual key.
std::uint32_t virtualKeyFor(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout);

// The virtual key of a key symbol that means the same on every layout; 0 for the others.
std::uint32_t virtualKeyForSymbol(xkb_keysym_t symbol);

struct ButtonMessage {
    std::uintptr_t message = 0;
    std::intptr_t lParam = 0;
    bool wheel = false;
};

// X buttons 1 left, 2 middle, 3 right, 4 to 7 the wheels, 8 back, 9 forward.
std::optional<ButtonMessage> buttonMessage(int button, bool press);

} // namespace kestrova
