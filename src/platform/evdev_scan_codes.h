#pragma once
// Linux reports keys by their evdev code (X11 and Wayland add 8); the key tables speak PC scan
// codes (set 1 make codes, 0xE0 in the high byte for extended keys). Both name a physical key,
// so the conversion is one fixed table. Also the virtual key of each key whose meaning does not
// depend on the layout (modifiers, function, navigation and keypad keys).

#include <cstdint>

#include "macros/keyboard_layout.h"

namespace kestrova {

// X11 and Wayland key codes are evdev codes plus this.
inline constexpr std::uint32_t kXkbKeycodeOffset = 8;

// The scan code of an evdev key code; 0 for a key without one.
ScanCode scanCodeFromEvdev(std::uint32_t evdevCode);
// The evdev key code of a scan code; 0 for none.
std::uint32_t evdevFromScanCode(ScanCode scanCode);

// The virtual key of the key at scanCode when its meaning is fixed by its place (left and right
// told apart); 0 for the typing keys, whose virtual key the layout decides.
VirtualKey fixedVirtualKey(ScanCode scanCode);
// The scan code of such a virtual key; the plain Shift, Ctrl and Alt give the left key.
ScanCode fixedScanCode(VirtualKey virtualKey);

// The virtual key a US keyboard gives the typing key at scanCode (letters, digits, punctuation
// and the extra key of ISO keyboards); 0 for any other key.
VirtualKey usTypingVirtualKey(ScanCode scanCode);

} // namespace kestrova
