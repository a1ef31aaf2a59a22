#pragma once
// The three key conversions: a virtual key from the hook to the key code that is stored and sent,
// and a key code (or virtual key) to the name shown for it. Letter, digit and punctuation keys
// are named by what the user's layout types on that physical key; the others by a language text.

#include <cstdint>
#include <optional>
#include <string>

#include "common/text_lookup.h"
#include "macros/keyboard_layout.h"

namespace kestrova {

// The key code of a virtual key, or nothing when the key table has no row for it. Keys typed by
// the layout (codes 4 to 69) are re-identified by their physical position, so that the 'A' of
// a French keyboard is stored as the key a physical keyboard reports there (Q).
std::optional<std::uint8_t> VirtualKeyToUsage(VirtualKey virtualKey, const KeyboardLayout& layout);

// A key's name before translation: a language text key to look up, or the characters the layout
// puts on the key (already in capitals), or nothing at all.
struct KeyName {
    enum class Kind : std::uint8_t { None, TextKey, Characters };
    Kind kind = Kind::None;
    std::string textKey;
    std::u16string characters;

    friend bool operator==(const KeyName&, const KeyName&) = default;
};

KeyName VirtualKeyToKeyName(VirtualKey virtualKey, const KeyboardLayout& layout);
KeyName UsageToKeyName(std::uint8_t keyCode, const KeyboardLayout& layout);

// What a name shows in the current language: the text of its key, its characters, or nothing.
// A text key is looked up even when empty, as the language file may give it a text.
std::u16string keyNameText(const KeyName& name, TextLookup& texts);

// The display text of a key code in the current layout and language.
std::u16string UsageToKeyName(std::uint8_t keyCode, const KeyboardLayout& layout, TextLookup& texts);

} // namespace kestrova
