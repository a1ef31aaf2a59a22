/*
 * Finds menu functions by typed name and writes them into a profile record. Names are derived from
 * the text keys of the function table instead of being listed, and namedButtonFunctions and
 * parseButtonFunction agree because both use functionName and named. A name goes through
 * parseButtonFunction to a ButtonFunctionChoice, which setButtonFunction checks against the slot
 * range and the left-click rule before it writes. A refusal travels back as a ButtonChangeRefusal
 * that buttonChangeRefusalText puts into words.
 */
#include "page/button_function_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "common/ascii_text.h"
#include "profiles/profile_ranges.h"
#include "protocol/button_functions.h"

namespace kestrova {

namespace {

// A function's name is its label's language key in words joined by '-' ("volume_up_text":
// "volume-up"), with the two names that read badly as keys put right.
std::string functionName(const ButtonFunction& f)
{
    // Cuts five characters by length without looking at them, so it relies on text keys ending in
    // _text. Both callers test named first, which keeps empty keys out.
    std::string name(f.textKey.substr(0, f.textKey.size() - std::string_view("_text").size()));
    std::replace(name.begin(), name.end(), '_', '-');
    if (name == "button-off")
        return "off";
    if (name.substr(0, 5) == "titl-")
        return "tilt-" + name.substr(5);
    return name;
}

bool named(const ButtonFunction& f)
{
    return !f.menuItem.empty() && !f.textKey.empty() && f.code != kFunctionShortcut && f.code != kFunctionMacro;
}

// Keys of a shortcut by their place on a US keyboard, as HID usages.
constexpr auto kKeyNames = std::to_array<std::pair<std::string_view, std::uint8_t>>({
    {"enter", 0x28},     {"esc", 0x29},      {"escape", 0x29},   {"backspace", 0x2A}, {"tab", 0x2B},
    {"space", 0x2C},     {"minus", 0x2D},    {"equal", 0x2E},    {"leftbracket", 0x2F}, {"rightbracket", 0x30},
    {"backslash", 0x31}, {"semicolon", 0x33}, {"quote", 0x34},   {"grave", 0x35},     {"comma", 0x36},
    {"period", 0x37},    {"slash", 0x38},    {"capslock", 0x39}, {"printscreen", 0x46}, {"scrolllock", 0x47},
    {"pause", 0x48},     {"insert", 0x49},   {"home", 0x4A},     {"pageup", 0x4B},    {"delete", 0x4C},
    {"end", 0x4D},       {"pagedown", 0x4E}, {"right", 0x4F},    {"left", 0x50},      {"down", 0x51},
    {"up", 0x52},
});

std::optional<std::uint8_t> keyCode(std::string_view key)
{
    // HID usages for letters run in alphabetical order from 0x04: 'c' gives 0x04 + 2 = 0x06.
    // Digits run 1 to 9 from 0x1E, and 0 comes after 9 at 0x27, hence its own case.
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
        return static_cast<std::uint8_t>(0x04 + (key[0] - 'a'));
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9')
        return static_cast<std::uint8_t>(0x1E + (key[0] - '1'));
    if (key == "0")
        return 0x27;
    int f = 0;
    // A lone f was taken as a letter above. The number must reach the end of the text, so f5x is
    // refused; f5 gives 0x3A + 5 - 1 = 0x3E, and f13 fails the range.
    if (key.size() >= 2 && key[0] == 'f' &&
        std::from_chars(key.data() + 1, key.data() + key.size(), f).ptr == key.data() + key.size() && f >= 1 && f <= 12)
        return static_cast<std::uint8_t>(0x3A + f - 1);
    for (const auto& [name, code] : kKeyNames)
        if (name == key)
            return code;
    return std::nullopt;
}

// "ctrl+shift+f5": any of ctrl, shift, alt, win (or super), then at most one key.
std::optional<ShortcutChoice> parseShortcut(std::string_view keys)
{
    ShortcutChoice choice;
    // Takes one part per round: ctrl+shift+f5 sets two flags, then the key 0x3E. A second key
    // fails because choice.key is no longer 0, and so does an empty part as in ctrl++a, since
    // keyCode knows no empty name.
    while (!keys.empty()) {
        const std::size_t plus = keys.find('+');
        const std::string part = lowerAscii(keys.substr(0, plus));
        keys = plus == std::string_view::npos ? std::string_view() : keys.substr(plus + 1);
        if (part == "ctrl" || part == "control")
            choice.ctrl = true;
        else if (part == "shift")
            choice.shift = true;
        else if (part == "alt")
            choice.alt = true;
        else if (part == "win" || part == "super")
            choice.win = true;
        else if (const auto code = keyCode(part); code && choice.key == 0)
            choice.key = *code;
        else
            return std::nullopt;
    }
    // With nothing after the prefix the loop is never entered, and a shortcut of no keys is
    // refused.
    if (choice.modifiers() == 0 && choice.key == 0)
        return std::nullopt;
    return choice;
}

} // namespace

std::vector<NamedButtonFunction> namedButtonFunctions()
{
    std::vector<NamedButtonFunction> out;
    for (const ButtonFunction& f : buttonFunctionTable())
        if (named(f))
            out.push_back({functionName(f), f.code});
    return out;
}

std::string buttonChangeRefusalText(ButtonChangeRefusal refusal, std::string_view slot, std::string_view function)
{
    switch (refusal) {
    case ButtonChangeRefusal::NoSuchButton:
        return "the slot must be a number from 1 to " + std::to_string(kButtonCount) + ", not '" + std::string(slot) + "'";
    case ButtonChangeRefusal::NoSuchFunction: return "no function is named '" + std::string(function) + "'";
    case ButtonChangeRefusal::NotAShortcut:
        return "'" + std::string(function) + "' is no shortcut; write it as shortcut:ctrl+shift+f5";
    case ButtonChangeRefusal::LastLeftClick: break;
    }
    return "refused: button " + std::string(slot) +
           " is the last left click of buttons 1 to 16, and one of them must stay a left click";
}

std::optional<ButtonFunctionChoice> parseButtonFunction(std::string_view name, ButtonChangeRefusal* refusal)
{
    const std::string function = lowerAscii(name);
    // rfind with position 0 looks at the start only, so this is a prefix test. It comes before the
    // table search, so a malformed shortcut is reported as NotAShortcut and not as an unknown
    // name.
    if (function.rfind(kShortcutPrefix, 0) == 0) {
        if (const auto shortcut = parseShortcut(std::string_view(function).substr(kShortcutPrefix.size())))
            return ButtonFunctionChoice{kFunctionShortcut, shortcut};
        *refusal = ButtonChangeRefusal::NotAShortcut;
        return std::nullopt;
    }
    for (const ButtonFunction& f : buttonFunctionTable())
        if (named(f) && functionName(f) == function)
            return ButtonFunctionChoice{f.code, std::nullopt};
    *refusal = ButtonChangeRefusal::NoSuchFunction;
    return std::nullopt;
}

std::optional<ButtonChangeRefusal> setButtonFunction(ProfileConfig& record, std::size_t slot,
                                                     const ButtonFunctionChoice& choice)
{
    if (slot < 1 || slot > kButtonCount)
        return ButtonChangeRefusal::NoSuchButton;
    // Slots count from 1 and the array from 0; the subtraction needs the range check above, as
    // slot 0 would wrap.
    const std::size_t button = slot - 1;
    if (!keepsOneLeftClick(record, button, choice.code))
        return ButtonChangeRefusal::LastLeftClick;
    ButtonBinding& binding = record.buttons[button];
    binding.functionCode = choice.code;
    // For a plain function the old shortcut key and modifiers stay in the binding.
    if (choice.shortcut) {
        binding.shortcutKey = choice.shortcut->key;
        binding.reserved4 = {};
        binding.shortcutModifiers = choice.shortcut->modifiers();
    }
    return std::nullopt;
}

std::optional<ButtonChangeRefusal> setButtonFunction(ProfileConfig& record, std::size_t slot, std::string_view name)
{
    // Checked here as well as in the other overload, so that a bad slot is reported ahead of a bad
    // name.
    if (slot < 1 || slot > kButtonCount)
        return ButtonChangeRefusal::NoSuchButton;
    ButtonChangeRefusal refusal{};
    const std::optional<ButtonFunctionChoice> choice = parseButtonFunction(name, &refusal);
    if (!choice)
        return refusal;
    return setButtonFunction(record, slot, *choice);
}

} // namespace kestrova
