#include "modules/hook/hook_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <utility>

#include "modules/hook/hook.h"
#include "macros/keyboard_layout.h" // the virtual keys

namespace kestrova {

namespace {

// Windows' wheel messages; no receiver handles them, but an enabled wheel reports them.
constexpr std::uintptr_t WM_MOUSEWHEEL = 0x20A;
constexpr std::uintptr_t WM_MOUSEHWHEEL = 0x20E;
constexpr std::intptr_t kWheelDelta = 120;

// X key codes are the evdev codes plus 8.
constexpr xkb_keycode_t evdev(xkb_keycode_t code) { return code + 8; }

constexpr std::pair<xkb_keysym_t, VirtualKey> kSymbols[] = {
    {XKB_KEY_BackSpace, VK_BACK}, {XKB_KEY_Tab, VK_TAB}, {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN}, {XKB_KEY_KP_Enter, VK_RETURN}, {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Caps_Lock, VK_CAPITAL}, {XKB_KEY_Escape, VK_ESCAPE}, {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Prior, VK_PRIOR}, {XKB_KEY_Next, VK_NEXT}, {XKB_KEY_End, VK_END}, {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_Left, VK_LEFT}, {XKB_KEY_Up, VK_UP}, {XKB_KEY_Right, VK_RIGHT}, {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Print, VK_SNAPSHOT}, {XKB_KEY_Insert, VK_INSERT}, {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Super_L, VK_LWIN}, {XKB_KEY_Super_R, VK_RWIN}, {XKB_KEY_Menu, VK_APPS},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY}, {XKB_KEY_KP_Add, VK_ADD}, {XKB_KEY_KP_Separator, VK_SEPARATOR},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT}, {XKB_KEY_KP_Decimal, VK_DECIMAL}, {XKB_KEY_KP_Divide, VK_DIVIDE},
    {XKB_KEY_Num_Lock, VK_NUMLOCK}, {XKB_KEY_Scroll_Lock, VK_SCROLL},
    {XKB_KEY_Shift_L, VK_LSHIFT}, {XKB_KEY_Shift_R, VK_RSHIFT}, {XKB_KEY_Control_L, VK_LCONTROL},
    {XKB_KEY_Control_R, VK_RCONTROL}, {XKB_KEY_Alt_L, VK_LMENU}, {XKB_KEY_Alt_R, VK_RMENU},
    {XKB_KEY_ISO_Level3_Shift, VK_RMENU}, {XKB_KEY_Meta_L, VK_LMENU}, {XKB_KEY_Meta_R, VK_RMENU},
    // Punctuation as a US keyboard types it without Shift.
    {XKB_KEY_minus, VK_OEM_MINUS}, {XKB_KEY_equal, VK_OEM_PLUS}, {XKB_KEY_bracketleft, VK_OEM_4},
    {XKB_KEY_bracketright, VK_OEM_6}, {XKB_KEY_backslash, VK_OEM_5}, {XKB_KEY_semicolon, VK_OEM_1},
    {XKB_KEY_apostrophe, VK_OEM_7}, {XKB_KEY_grave, VK_OEM_3}, {XKB_KEY_comma, VK_OEM_COMMA},
    {XKB_KEY_period, VK_OEM_PERIOD}, {XKB_KEY_slash, VK_OEM_2},
};

// Where the layout puts something else on a punctuation key: its place on a US keyboard.
constexpr std::pair<xkb_keycode_t, VirtualKey> kPositions[] = {
    {evdev(12), VK_OEM_MINUS}, {evdev(13), VK_OEM_PLUS},  {evdev(26), VK_OEM_4},      {evdev(27), VK_OEM_6},
    {evdev(39), VK_OEM_1},     {evdev(40), VK_OEM_7},     {evdev(41), VK_OEM_3},      {evdev(43), VK_OEM_5},
    {evdev(51), VK_OEM_COMMA}, {evdev(52), VK_OEM_PERIOD}, {evdev(53), VK_OEM_2},     {evdev(86), VK_OEM_102},
};

VirtualKey letterOrDigit(xkb_keysym_t symbol)
{
    const xkb_keysym_t upper = xkb_keysym_to_upper(symbol);
    if (upper >= XKB_KEY_A && upper <= XKB_KEY_Z)
        return VK_A + (upper - XKB_KEY_A);
    if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9)
        return VK_0 + (symbol - XKB_KEY_0);
    return 0;
}

} // namespace

VirtualKey virtualKeyForSymbol(xkb_keysym_t symbol)
{
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F24)
        return VK_F1 + (symbol - XKB_KEY_F1);
    if (symbol >= XKB_KEY_KP_0 && symbol <= XKB_KEY_KP_9)
        return VK_NUMPAD0 + (symbol - XKB_KEY_KP_0);
    for (const auto& [sym, vk] : kSymbols)
        if (sym == symbol)
            return vk;
    return 0;
}

std::uint32_t virtualKeyFor(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout)
{
    if (!keymap)
        return 0;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    if (layouts == 0)
        return 0;
    if (layout >= layouts)
        layout = 0;
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, layout);
    auto symbolAt = [&](xkb_level_index_t level) -> xkb_keysym_t {
        const xkb_keysym_t* syms = nullptr;
        if (level >= levels || xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &syms) < 1)
            return XKB_KEY_NoSymbol;
        return syms[0];
    };
    const xkb_keysym_t plain = symbolAt(0);
    // A letter key, as the layout has it.
    if (const VirtualKey vk = letterOrDigit(plain); vk >= VK_A)
        return vk;
    // The keypad types digits only with Num Lock, on its second level.
    for (xkb_level_index_t level = 0; level < levels && level < 2; ++level) {
        const xkb_keysym_t s = symbolAt(level);
        if (s >= XKB_KEY_KP_0 && s <= XKB_KEY_KP_9)
            return VK_NUMPAD0 + (s - XKB_KEY_KP_0);
        if (s == XKB_KEY_KP_Decimal || s == XKB_KEY_KP_Separator)
            return VK_DECIMAL;
    }
    // The digit row, also where the digits need Shift (French).
    for (xkb_level_index_t level = 0; level < levels && level < 2; ++level)
        if (const VirtualKey vk = letterOrDigit(symbolAt(level)); vk != 0 && vk < VK_A)
            return vk;
    if (const VirtualKey vk = virtualKeyForSymbol(plain))
        return vk;
    for (const auto& [code, vk] : kPositions)
        if (code == keycode)
            return vk;
    return 0;
}

std::optional<ButtonMessage> buttonMessage(int button, bool press)
{
    switch (button) {
    case 1: return ButtonMessage{press ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, false};
    case 2: return ButtonMessage{press ? WM_MBUTTONDOWN : WM_MBUTTONUP, 0, false};
    case 3: return ButtonMessage{press ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, false};
    // A wheel notch is a press and a release; the press alone stands for it.
    case 4: return press ? std::optional(ButtonMessage{WM_MOUSEWHEEL, kWheelDelta, true}) : std::nullopt;
    case 5: return press ? std::optional(ButtonMessage{WM_MOUSEWHEEL, -kWheelDelta, true}) : std::nullopt;
    case 6: return press ? std::optional(ButtonMessage{WM_MOUSEHWHEEL, -kWheelDelta, true}) : std::nullopt;
    case 7: return press ? std::optional(ButtonMessage{WM_MOUSEHWHEEL, kWheelDelta, true}) : std::nullopt;
    case 8: return ButtonMessage{press ? WM_XBUTTONDOWN : WM_XBUTTONUP, kHookSideButtonBack, false};
    case 9: return ButtonMessage{press ? WM_XBUTTONDOWN : WM_XBUTTONUP, kHookSideButtonForward, false};
    default: return std::nullopt;
    }
}

} // namespace kestrova
