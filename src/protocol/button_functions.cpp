/*
 * Turns a button's function code into report bytes and label text, and a menu item name into a
 * code, all from one constant table sorted by code. A binding's functionCode selects the row, and
 * the row's rule decides whether bytes and label come from the row alone or are composed from the
 * binding's shortcut or macro fields. Lookups by code use binary search, so the table order
 * matters; lookups by item name scan it. Slot numbers start at 1 and are shifted by one for the
 * arrays. Nothing here changes after compile time, so calls may come in any order.
 */
#include "protocol/button_functions.h"

#include "common/ascii_text.h"

#include <algorithm>

namespace kestrova {

namespace {

using Rule = DeviceBytesRule;

// The rule defaults to Fixed, so only rows whose bytes depend on the binding name one. Being
// constexpr, it lets the whole table be built, and its order checked, at compile time.
constexpr ButtonFunction row(std::uint8_t code, std::string_view menuItem, std::string_view textKey,
                             DeviceBytes deviceBytes, Rule rule = Rule::Fixed)
{
    return ButtonFunction{code, menuItem, textKey, deviceBytes, rule};
}

// Type 17 entries with fixed parameters are ready-made shortcuts: modifier bits, then the HID
// usage of the key (Ctrl+X is 17, 1, 27).
constexpr auto kTable = std::to_array<ButtonFunction>({
    row(0, "ms_5_button_off", "button_off_text", {1, 0, 0}),
    row(1, "ms_5_click", "left_click_text", {2, 0, 0}),
    row(2, "ms_5_menu", "right_click_text", {3, 0, 0}),
    row(3, "ms_5_scroll", "wheel_click_text", {4, 0, 0}),
    row(4, "ms_5_forward", "forward_text", {6, 0, 0}),
    row(5, "ms_5_backward", "backward_text", {5, 0, 0}),
    row(6, "ms_5_dpi_cycle", "dpi_cycle_text", {13, 0, 0}),
    row(7, "ms_5_dpi_up", "dpi_up_text", {14, 0, 0}),
    row(8, "ms_5_dpi_down", "dpi_down_text", {15, 0, 0}),
    row(9, "ms_5_double_click", "double_click_text", {7, 0, 0}),
    row(10, "ms_5_fire_button", "fire_button_text", {8, 0, 0}),
    row(11, "ms_5_scroll_up", "scroll_up_text", {9, 0, 0}),
    row(12, "ms_5_scroll_down", "scroll_down_text", {10, 0, 0}),
    row(13, "ms_5_titl_left", "titl_left_text", {11, 0, 0}),
    row(14, "ms_5_titl_right", "titl_right_text", {12, 0, 0}),
    row(kFunctionShortcut, "ms_5_shortcut", "", {17, 0, 0}, Rule::Shortcut),
    row(kFunctionMacro, "ms_5_select_macro", "", {18, 0, 0}, Rule::Macro),
    row(19, "", "", {19, 0, 0}),
    row(21, "", "", {43, 0, 0}),
    row(22, "ms_5_easy_aim", "easy_aim_text", {16, 0, 3}),
    row(23, "ms_5_led_loop", "led_loop_text", {41, 0, 3}),
    row(32, "ms_5_cut", "cut_text", {17, 1, 27}),
    row(33, "ms_5_copy", "copy_text", {17, 1, 6}),
    row(34, "ms_5_paste", "paste_text", {17, 1, 25}),
    row(35, "ms_5_open", "open_text", {17, 1, 18}),
    row(36, "ms_5_save", "save_text", {17, 1, 22}),
    row(37, "ms_5_find", "find_text", {17, 1, 9}),
    row(38, "ms_5_redo", "redo_text", {17, 1, 28}),
    row(39, "", "undo_text", {17, 1, 29}),
    row(40, "ms_5_select_all", "select_all_text", {17, 1, 4}),
    row(41, "ms_5_print", "print_text", {17, 1, 19}),
    row(42, "ms_5_close_window", "close_window_text", {17, 4, 61}),
    row(43, "ms_5_swap_windows", "swap_windows_text", {17, 4, 43}),
    row(44, "ms_5_show_desktop", "show_desktop_text", {17, 8, 7}),
    row(45, "ms_5_run_command", "run_command_text", {17, 8, 21}),
    row(46, "ms_5_lock_pc", "lock_pc_text", {17, 8, 15}),
    row(47, "", "", {17, 1, 17}),
    row(48, "", "", {17, 1, 46}),
    row(49, "", "", {17, 1, 45}),
    row(50, "ms_5_screen_capture", "screen_capture_text", {17, 10, 22}),
    // Task view has a label but nothing for the mouse to do.
    row(51, "", "task_view_text", {0, 0, 0}),
    row(52, "", "", {60, 0, 0}),
    row(54, "", "profile_cycle_text", {52, 0, 0}),
    row(55, "", "profile_up_text", {53, 0, 0}),
    row(56, "", "profile_down_text", {54, 0, 0}),
    row(64, "ms_5_media_player", "media_player_text", {21, 0, 0}),
    row(65, "ms_5_play_pause", "play_pause_text", {24, 0, 0}),
    row(66, "ms_5_media_stop", "media_stop_text", {25, 0, 0}),
    row(67, "ms_5_pre_track", "previous_track_text", {22, 0, 0}),
    row(68, "ms_5_next_track", "next_track_text", {23, 0, 0}),
    row(69, "ms_5_volume_up", "volume_up_text", {27, 0, 0}),
    row(70, "ms_5_volume_down", "volume_down_text", {28, 0, 0}),
    row(71, "ms_5_mute", "mute_text", {26, 0, 0}),
    row(80, "ms_5_browser_home", "browser_home_text", {37, 0, 0}),
    row(81, "ms_5_browser_favorites", "browser_favorites_text", {17, 3, 18}),
    row(82, "ms_5_browser_forward", "browser_forward_text", {32, 0, 0}),
    row(83, "ms_5_browser_backward", "browser_backward_text", {33, 0, 0}),
    row(84, "ms_5_browser_stop", "browser_stop_text", {34, 0, 0}),
    row(85, "ms_5_browser_refresh", "browser_refresh_text", {36, 0, 0}),
    row(86, "ms_5_browser_search", "browser_search_text", {38, 0, 0}),
    row(87, "ms_5_email", "email_text", {30, 0, 0}),
    row(88, "ms_5_calculator", "calculator_text", {29, 0, 0}),
    row(89, "ms_5_my_computer", "my_computer_text", {35, 0, 0}),
    row(115, "", "", {20, 0, 0}),
});

// Strictly increasing codes: no code has two rows, and lookups may stop early.
constexpr bool inCodeOrder()
{
    // Starts at 1 because each row is compared with the one before it; >= rejects equal codes as
    // well as descending ones.
    for (std::size_t i = 1; i < kTable.size(); ++i)
        if (kTable[i - 1].code >= kTable[i].code)
            return false;
    return true;
}
// A row put in the wrong place stops the build here; otherwise the binary search in
// findButtonFunction could miss existing codes at run time with no sign of it.
static_assert(inCodeOrder());

// Slot 4 is backward and slot 5 forward: the lower slot is not forward on this mouse.
constexpr std::array<std::uint8_t, kButtonCount> kDefaultFunctions{1, 2, 3, 5, 4, 0, 0, 0, 6,
                                                                   22, 0, 0, 0, 0, 0, 0, 11, 12};

// Reserved values that every default binding carries; nothing reads them.
constexpr std::uint16_t kDefaultReserved8 = 562;
constexpr std::int32_t kNoMacro = -1;

struct ModifierText {
    std::uint8_t bit;
    std::string_view textKey;
};

// The order of these rows is the order in which shortcutLabel names the modifiers, so moving a row
// changes the labels on screen.
constexpr std::array<ModifierText, 4> kModifierTexts{{
    {kModifierCtrl, "keyboard_ctrl_text"},
    {kModifierShift, "keyboard_shift_text"},
    {kModifierAlt, "keyboard_alt_text"},
    {kModifierWin, "keyboard_win_text"},
}};

} // namespace

std::span<const ButtonFunction> buttonFunctionTable() { return kTable; }

const ButtonFunction* findButtonFunction(std::uint8_t code)
{
    // Finds the first row whose code is not below the wanted one, which need not be a match: code
    // 20 has no row and lands on 21, and code 200 lands on the end. Hence both tests below, the
    // end test first because the end must not be dereferenced. The pointer returned refers to the
    // constant table and stays valid.
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), code,
                                     [](const ButtonFunction& f, std::uint8_t c) { return f.code < c; });
    return it != kTable.end() && it->code == code ? &*it : nullptr;
}

std::uint8_t defaultFunctionCode(std::size_t slot)
{
    // The range test comes before the subtraction because slot 0 minus 1 would wrap to a huge
    // index. Slot 4 reads entry 3, which is function 5, backward.
    return slot >= 1 && slot <= kButtonCount ? kDefaultFunctions[slot - 1] : kFunctionButtonOff;
}

ButtonBinding defaultButtonBinding(std::size_t slot)
{
    ButtonBinding b;
    // Leaves before any field is set, so a slot without a default does not get the reserved values
    // or the macro index of -1 either.
    if (slot < 1 || slot > kButtonCount)
        return b;
    // The stored index counts from 0 while slot counts from 1: slot 10 gets index 9 and function
    // 22.
    b.buttonIndex = static_cast<std::uint8_t>(slot - 1);
    b.functionCode = kDefaultFunctions[slot - 1];
    b.reserved8 = kDefaultReserved8;
    b.macroListIndex = kNoMacro;
    b.reserved1076 = kNoMacro;
    return b;
}

// A shortcut with modifiers 3 and key 4 gives 17, 3, 4, and a macro starting at page 5 gives 18,
// 0, 5. Cut, code 32, is a Fixed row and gives 17, 1, 27 whatever the binding's shortcut fields
// hold.
DeviceBytes encodeButtonFunction(const ButtonBinding& binding, std::uint8_t macroStartPage)
{
    const ButtonFunction* f = findButtonFunction(binding.functionCode);
    // Differs from button off, which has a row of its own and sends 1, 0, 0.
    if (!f)
        return {0, 0, 0};
    switch (f->rule) {
    case Rule::Shortcut:
        return {f->deviceBytes[0], binding.shortcutModifiers, binding.shortcutKey};
    case Rule::Macro:
        return {f->deviceBytes[0], 0, macroStartPage};
    case Rule::Fixed:
        break;
    }
    return f->deviceBytes;
}

std::optional<std::uint8_t> findMenuItemCode(std::string_view itemName)
{
    for (const ButtonFunction& f : kTable)
        if (!f.menuItem.empty() && equalIgnoringCase(f.menuItem, itemName))
            return f.code;
    return std::nullopt;
}

std::uint8_t menuItemFunctionCode(std::string_view itemName)
{
    return findMenuItemCode(itemName).value_or(kFunctionLeftClick);
}

std::u16string shortcutLabel(std::uint8_t modifiers, std::uint8_t key, TextLookup& texts,
                             const KeyNameLookup& keyName)
{
    std::u16string label;
    // Modifiers 5 have the Ctrl and Alt bits set, so the label gets those two texts, each with its
    // plus sign, before the key name.
    for (const ModifierText& m : kModifierTexts) {
        if (modifiers & m.bit) {
            label += texts.text(m.textKey);
            label += u'+';
        }
    }
    // Calling an empty std::function throws, so without a lookup the label simply ends after the
    // last plus sign.
    if (keyName)
        label += keyName(key);
    return label;
}

std::u16string macroLabel(std::u16string_view macroName, TextLookup& texts)
{
    std::u16string label = texts.text("assign_macro_text");
    label += macroName;
    return label;
}

// Fixed functions hand back only a key, so the label can follow a language change. Shortcut and
// macro labels are composed now and must be built again after one. An unknown code returns the
// default label, whose empty key shows no text.
ButtonLabel buttonLabel(const ButtonBinding& binding, TextLookup& texts, const KeyNameLookup& keyName)
{
    ButtonLabel label;
    const ButtonFunction* f = findButtonFunction(binding.functionCode);
    if (!f)
        return label;
    switch (f->rule) {
    case Rule::Shortcut:
        label.resourceText = false;
        label.text = shortcutLabel(binding.shortcutModifiers, binding.shortcutKey, texts, keyName);
        break;
    case Rule::Macro:
        label.resourceText = false;
        // wideText stops at the first zero unit, so leftovers behind the macro name in its fixed
        // field are not shown.
        label.text = macroLabel(wideText(binding.macroName), texts);
        break;
    case Rule::Fixed:
        label.textKey = std::string(f->textKey);
        break;
    }
    return label;
}

std::u16string shownText(const ButtonLabel& label, TextLookup& texts)
{
    if (!label.resourceText)
        return label.text;
    // An empty key means no text and is answered here, without asking the lookup for it.
    return label.textKey.empty() ? std::u16string() : texts.text(label.textKey);
}

} // namespace kestrova
