#pragma once
// The user's keyboard layout, as far as key names and recorded keys need it: which physical key
// (scan code) a virtual key sits on, which virtual key a physical key gives, and what a key types
// when nothing else is held.

#include <string>

#include "macros/virtual_keys.h"

namespace kestrova {

// Scan codes are PC set 1 make codes; an extended key carries 0xE0 in its high byte (0xE01C
// for keypad Enter).
using ScanCode = std::uint32_t;

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The scan code of the key that gives virtualKey on this layout; 0 when no key gives it.
    virtual ScanCode virtualKeyToScanCode(VirtualKey virtualKey) const = 0;

    // The virtual key this layout gives the key at scanCode, left and right keys told apart
    // (VK_LSHIFT, not VK_SHIFT); 0 when there is no such key.
    virtual VirtualKey scanCodeToVirtualKey(ScanCode scanCode) const = 0;

    // What the key types with no modifier held, no lock on and no dead key pending (a dead key
    // gives its own character); empty when it types nothing.
    virtual std::u16string characters(VirtualKey virtualKey, ScanCode scanCode) const = 0;

protected:
    KeyboardLayout() = default;
    KeyboardLayout(const KeyboardLayout&) = default;
    KeyboardLayout& operator=(const KeyboardLayout&) = default;
};

// The US layout, read from the key table's own columns: the fallback where no layout service
// answers, and the layout the tests take as the plain case.
class UsKeyboardLayout final : public KeyboardLayout {
public:
    ScanCode virtualKeyToScanCode(VirtualKey virtualKey) const override;
    VirtualKey scanCodeToVirtualKey(ScanCode scanCode) const override;
    std::u16string characters(VirtualKey virtualKey, ScanCode scanCode) const override;
};

} // namespace kestrova
