// button list, button set FILE.pro SLOT FUNCTION: the functions of the assignment menu by name,
// so that scripts and support can set a button without the window, under the same rule that
// one of buttons 1 to 16 stays a left click.

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <ostream>
#include <utility>

#include "cli/commands.h"
#include "page/button_assignment.h"
#include "profiles/profile_file.h"
#include "protocol/button_functions.h"
#include "platform/platform_store_files.h"
#include "common/ascii_text.h"

namespace kestrova::cli {

namespace {

constexpr char kButtonUsage[] = "kestrova-ctl: usage: button list | button set FILE.pro SLOT FUNCTION\n";
constexpr char kShortcutPrefix[] = "shortcut:";

// A function's name is its label's language key in words joined by '-' ("volume_up_text":
// "volume-up"), with the two names that read badly as keys put right.
std::string functionName(const ButtonFunction& f)
{
    std::string name(f.textKey.substr(0, f.textKey.size() - std::string_view("_text").size()));
    std::replace(name.begin(), name.end(), '_', '-');
    if (name == "button-off")
        return "off";
    if (name.substr(0, 5) == "titl-")
        return "tilt-" + name.substr(5);
    return name;
}

// The functions of the assignment menu that need no dialog.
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
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
        return static_cast<std::uint8_t>(0x04 + (key[0] - 'a'));
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9')
        return static_cast<std::uint8_t>(0x1E + (key[0] - '1'));
    if (key == "0")
        return 0x27;
    int f = 0;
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
    bool any = false;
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
        any = true;
    }
    if (!any)
        return std::nullopt;
    return choice;
}

int buttonList(std::ostream& out)
{
    for (const ButtonFunction& f : buttonFunctionTable())
        if (named(f))
            out << functionName(f) << " " << static_cast<int>(f.code) << "\n";
    out << kShortcutPrefix << "[ctrl+][shift+][alt+][win+]KEY " << static_cast<int>(kFunctionShortcut) << "\n";
    return kExitOk;
}

int buttonSet(const Args& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 3) {
        err << kButtonUsage;
        return kExitUsage;
    }
    const std::string& file = args[0];
    int slot = 0;
    const std::string& slotText = args[1];
    if (std::from_chars(slotText.data(), slotText.data() + slotText.size(), slot).ptr != slotText.data() + slotText.size() ||
        slot < 1 || slot > static_cast<int>(kButtonCount)) {
        err << "kestrova-ctl: the slot must be a number from 1 to " << kButtonCount << ", not '" << slotText << "'\n";
        return kExitUsage;
    }
    const std::string function = lowerAscii(args[2]);
    std::uint8_t code = 0;
    std::optional<ShortcutChoice> shortcut;
    if (function.rfind(kShortcutPrefix, 0) == 0) {
        shortcut = parseShortcut(std::string_view(function).substr(std::string_view(kShortcutPrefix).size()));
        if (!shortcut || (shortcut->modifiers() == 0 && shortcut->key == 0)) {
            err << "kestrova-ctl: '" << args[2] << "' is no shortcut; write it as shortcut:ctrl+shift+f5\n";
            return kExitUsage;
        }
        code = kFunctionShortcut;
    } else {
        const auto table = buttonFunctionTable();
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const ButtonFunction& f) { return named(f) && functionName(f) == function; });
        if (found == table.end()) {
            err << "kestrova-ctl: no function is named '" << args[2] << "'; 'kestrova-ctl button list' names them all\n";
            return kExitUsage;
        }
        code = found->code;
    }

    std::string error;
    std::optional<ProfileConfig> record = readProfileFile(PlatformStoreFiles{}, file, &error);
    if (!record) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    const std::size_t button = static_cast<std::size_t>(slot - 1);
    if (!keepsOneLeftClick(*record, button, code)) {
        err << "kestrova-ctl: refused: button " << slot
            << " is the last left click of buttons 1 to 16, and one of them must stay a left click\n";
        return kExitBreaksRules;
    }
    ButtonBinding& binding = record->buttons[button];
    binding.functionCode = code;
    if (shortcut) {
        binding.shortcutKey = shortcut->key;
        binding.reserved4 = {};
        binding.shortcutModifiers = shortcut->modifiers();
    }
    if (!writeProfileFile(PlatformStoreFiles{}, file, *record, &error)) {
        err << "kestrova-ctl: " << error << "\n";
        return kExitFailure;
    }
    out << "button " << slot << ": " << args[2] << "\n";
    return kExitOk;
}

} // namespace

int buttonCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 1 && args[0] == "list")
        return buttonList(out);
    if (!args.empty() && args[0] == "set")
        return buttonSet(Args(args.begin() + 1, args.end()), out, err);
    err << kButtonUsage;
    return kExitUsage;
}

} // namespace kestrova::cli
