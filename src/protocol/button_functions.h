#pragma once
// What a button's function code means: the assignment-menu item that produces it, the label the
// page shows for it and the three bytes the button report sends. One constant table answers all
// three, so a new function is one new row.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/text_lookup.h"
#include "protocol/profile_config.h"

namespace kestrova {

inline constexpr std::uint8_t kFunctionButtonOff = 0;
inline constexpr std::uint8_t kFunctionLeftClick = 1;
inline constexpr std::uint8_t kFunctionShortcut = 16;
inline constexpr std::uint8_t kFunctionMacro = 17;

// Bits of ButtonBinding::shortcutModifiers (the HID modifier byte of the left-hand keys).
inline constexpr std::uint8_t kModifierCtrl = 0x01;
inline constexpr std::uint8_t kModifierShift = 0x02;
inline constexpr std::uint8_t kModifierAlt = 0x04;
inline constexpr std::uint8_t kModifierWin = 0x08;

// Type, parameter 1, parameter 2 of one slot in the button report.
using DeviceBytes = std::array<std::uint8_t, 3>;

// How a function's device bytes are formed from its row and the binding.
enum class DeviceBytesRule : std::uint8_t {
    Fixed,    // the row's three bytes
    Shortcut, // the row's type, then shortcutModifiers and shortcutKey
    Macro,    // the row's type, 0, then the slot's macro start page
};

struct ButtonFunction {
    std::uint8_t code = 0;
    std::string_view menuItem; // assignment-menu item producing the code; empty: no item
    std::string_view textKey;  // language key of the label; empty: composed (shortcut, macro) or none
    DeviceBytes deviceBytes{};
    DeviceBytesRule rule = DeviceBytesRule::Fixed;
};

// Every function code the program knows, in code order, each code once.
std::span<const ButtonFunction> buttonFunctionTable();

// The row of a code, or nullptr for a code in no row: such a button shows no text and is sent
// as 0, 0, 0 (codes can arrive unchecked through imported profiles).
const ButtonFunction* findButtonFunction(std::uint8_t code);

// The default function of slot 1 to 18; 0 (button off) for any other slot number.
std::uint8_t defaultFunctionCode(std::size_t slot);

// The binding a new or reset profile has in slot 1 to 18; an all-zero binding for any other
// slot number, as slots 19 to 24 are in a default record.
ButtonBinding defaultButtonBinding(std::size_t slot);

// The three bytes the button report sends for a binding; macroStartPage is the slot's entry of
// the macro page table.
DeviceBytes encodeButtonFunction(const ButtonBinding& binding, std::uint8_t macroStartPage);

// The code of an assignment-menu item, compared case-insensitively; nothing for an unknown item.
std::optional<std::uint8_t> findMenuItemCode(std::string_view itemName);

// The code an assignment of itemName stores: an unknown item gives left click, never "off", so
// that a skin with a stray item cannot disable a button.
std::uint8_t menuItemFunctionCode(std::string_view itemName);

// The display name of a key given as a HID keyboard usage, in the current layout and language.
using KeyNameLookup = std::function<std::u16string(std::uint8_t key)>;

// "Ctrl+Shift+A": the language texts of the set modifiers in the order Ctrl, Shift, Alt, Win,
// each followed by "+", then the key's name. Bits above Win are not named.
std::u16string shortcutLabel(std::uint8_t modifiers, std::uint8_t key, TextLookup& texts,
                             const KeyNameLookup& keyName);

// The "assign_macro_text" text immediately followed by the macro's name.
std::u16string macroLabel(std::u16string_view macroName, TextLookup& texts);

// What a button control shows. With resourceText the control shows textKey translated by the
// UI (and re-translated on a language change); an empty key means no text. Otherwise it shows
// text, already composed in the current language.
struct ButtonLabel {
    bool resourceText = true;
    std::string textKey;
    std::u16string text;

    friend bool operator==(const ButtonLabel&, const ButtonLabel&) = default;
};

ButtonLabel buttonLabel(const ButtonBinding& binding, TextLookup& texts, const KeyNameLookup& keyName);

// The text a label puts on screen in the current language.
std::u16string shownText(const ButtonLabel& label, TextLookup& texts);

} // namespace kestrova
