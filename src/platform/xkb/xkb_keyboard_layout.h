#pragma once
// The user's keyboard layout read through xkbcommon: which virtual key each physical key gives
// and what it types, so that key names follow the keyboard in front of the user (a French user
// sees "A" where a US user sees "Q"). The keymap is read once and turned into a table; the
// layout does not follow a later change of the session's layout.

#include <memory>
#include <string>
#include <vector>

#include "macros/keyboard_layout.h"

namespace kestrova {

// The five names that pick a keymap from the system's layout data; an empty name takes the
// environment's XKB_DEFAULT_* value, else the library's default.
struct XkbLayoutNames {
    std::string rules;
    std::string model;
    std::string layout;
    std::string variant;
    std::string options;
};

class XkbKeyboardLayout final : public KeyboardLayout {
public:
    // Null when no keymap can be made from the names (unknown layout, no layout data).
    static std::unique_ptr<XkbKeyboardLayout> fromNames(const XkbLayoutNames& names);
    // The X server's current layout; null without an X server ($DISPLAY) or its keyboard extension.
    static std::unique_ptr<XkbKeyboardLayout> fromX11();
    // The session's layout: the X server's where there is one, else the one the environment
    // names (XKB_DEFAULT_LAYOUT and friends); null when neither gives a keymap, where the
    // caller falls back to the US layout.
    static std::unique_ptr<XkbKeyboardLayout> session();

    ScanCode virtualKeyToScanCode(VirtualKey virtualKey) const override;
    VirtualKey scanCodeToVirtualKey(ScanCode scanCode) const override;
    std::u16string characters(VirtualKey virtualKey, ScanCode scanCode) const override;

    struct Key {
        ScanCode scanCode = 0;
        VirtualKey virtualKey = 0;
        std::u16string typed; // with nothing held; a dead key gives its own character
    };
    explicit XkbKeyboardLayout(std::vector<Key> keys) : keys_(std::move(keys)) {}

private:
    const Key* byScanCode(ScanCode scanCode) const;
    const Key* byVirtualKey(VirtualKey virtualKey) const;

    std::vector<Key> keys_;
};

} // namespace kestrova
