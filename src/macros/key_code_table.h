#pragma once
// The one key table: for each key the Windows virtual key, the key code the mouse and the stores
// use (the HID keyboard usage) and the PC scan code (set 1 make code) of its position on a US
// keyboard. Searches always take the first matching row, so the row order is part of the table.

#include <array>
#include <cstddef>
#include <cstdint>

#include "macros/virtual_keys.h"
#include "protocol/macro_record.h"

namespace kestrova {

// Private key codes for the mouse; only macros use them (CODE_MOUSE_MOVE is in macro_record.h).
inline constexpr std::uint8_t CODE_MOUSE_LEFT = 241;
inline constexpr std::uint8_t CODE_MOUSE_RIGHT = 242;
inline constexpr std::uint8_t CODE_MOUSE_MIDDLE = 243;
inline constexpr std::uint8_t CODE_MOUSE_BACK = 244;
inline constexpr std::uint8_t CODE_MOUSE_FORWARD = 245;

struct KeyCodeRow {
    std::uint32_t virtualKey = 0;
    std::uint32_t keyCode = 0;
    std::uint32_t scanCode = 0; // 0: the row has none
};

inline constexpr std::size_t kKeyCodeRows = 112;

// clang-format off
inline constexpr std::array<KeyCodeRow, kKeyCodeRows> KeyCodeTable{{
    // Letters A-Z.
    {0x41, 0x04, 0x1E}, {0x42, 0x05, 0x30}, {0x43, 0x06, 0x2E}, {0x44, 0x07, 0x20}, {0x45, 0x08, 0x12},
    {0x46, 0x09, 0x21}, {0x47, 0x0A, 0x22}, {0x48, 0x0B, 0x23}, {0x49, 0x0C, 0x17}, {0x4A, 0x0D, 0x24},
    {0x4B, 0x0E, 0x25}, {0x4C, 0x0F, 0x26}, {0x4D, 0x10, 0x32}, {0x4E, 0x11, 0x31}, {0x4F, 0x12, 0x18},
    {0x50, 0x13, 0x19}, {0x51, 0x14, 0x10}, {0x52, 0x15, 0x13}, {0x53, 0x16, 0x1F}, {0x54, 0x17, 0x14},
    {0x55, 0x18, 0x16}, {0x56, 0x19, 0x2F}, {0x57, 0x1A, 0x11}, {0x58, 0x1B, 0x2D}, {0x59, 0x1C, 0x15},
    {0x5A, 0x1D, 0x2C},
    // Digits 1-9, then 0.
    {0x31, 0x1E, 0x02}, {0x32, 0x1F, 0x03}, {0x33, 0x20, 0x04}, {0x34, 0x21, 0x05}, {0x35, 0x22, 0x06},
    {0x36, 0x23, 0x07}, {0x37, 0x24, 0x08}, {0x38, 0x25, 0x09}, {0x39, 0x26, 0x0A}, {0x30, 0x27, 0x0B},
    {VK_RETURN, 0x28, 0x1C}, {VK_ESCAPE, 0x29, 0x01}, {VK_BACK, 0x2A, 0x0E}, {VK_TAB, 0x2B, 0x0F},
    {VK_SPACE, 0x2C, 0x39}, {VK_OEM_MINUS, 0x2D, 0x0C}, {VK_OEM_PLUS, 0x2E, 0x0D}, {VK_OEM_4, 0x2F, 0x1A},
    {VK_OEM_6, 0x30, 0x1B}, {VK_OEM_5, 0x31, 0x2B}, {VK_OEM_1, 0x33, 0x27}, {VK_OEM_7, 0x34, 0x28},
    {VK_OEM_3, 0x35, 0x29}, {VK_OEM_COMMA, 0x36, 0x33}, {VK_OEM_PERIOD, 0x37, 0x34}, {VK_OEM_2, 0x38, 0x35},
    // OEM 8 shares the slash row's code and scan code; searches by either find the slash row first.
    {VK_OEM_8, 0x38, 0x35},
    {VK_CAPITAL, 0x39, 0x3A},
    // F1-F12.
    {0x70, 0x3A, 0x3B}, {0x71, 0x3B, 0x3C}, {0x72, 0x3C, 0x3D}, {0x73, 0x3D, 0x3E}, {0x74, 0x3E, 0x3F},
    {0x75, 0x3F, 0x40}, {0x76, 0x40, 0x41}, {0x77, 0x41, 0x42}, {0x78, 0x42, 0x43}, {0x79, 0x43, 0x44},
    {0x7A, 0x44, 0x57}, {0x7B, 0x45, 0x58},
    // From here on no row carries a scan code.
    {VK_SNAPSHOT, 0x46, 0}, {VK_SCROLL, 0x47, 0}, {VK_PAUSE, 0x48, 0}, {VK_INSERT, 0x49, 0},
    {VK_HOME, 0x4A, 0}, {VK_PRIOR, 0x4B, 0}, {VK_DELETE, 0x4C, 0}, {VK_END, 0x4D, 0}, {VK_NEXT, 0x4E, 0},
    {VK_RIGHT, 0x4F, 0}, {VK_LEFT, 0x50, 0}, {VK_DOWN, 0x51, 0}, {VK_UP, 0x52, 0},
    {VK_NUMLOCK, 0x53, 0}, {VK_DIVIDE, 0x54, 0}, {VK_MULTIPLY, 0x55, 0}, {VK_SUBTRACT, 0x56, 0},
    {VK_ADD, 0x57, 0}, {VK_SEPARATOR, 0x58, 0},
    // Keypad 1-5, 7, 6, 8, 9, 0, '.'.
    {0x61, 0x59, 0}, {0x62, 0x5A, 0}, {0x63, 0x5B, 0}, {0x64, 0x5C, 0}, {0x65, 0x5D, 0}, {0x67, 0x5F, 0},
    {0x66, 0x5E, 0}, {0x68, 0x60, 0}, {0x69, 0x61, 0}, {0x60, 0x62, 0}, {VK_DECIMAL, 0x63, 0},
    {VK_APPS, 0x65, 0},
    {VK_LCONTROL, 0xE0, 0}, {VK_LSHIFT, 0xE1, 0}, {VK_LMENU, 0xE2, 0}, {VK_LWIN, 0xE3, 0},
    {VK_RCONTROL, 0xE4, 0}, {VK_RSHIFT, 0xE5, 0}, {VK_RMENU, 0xE6, 0}, {VK_RWIN, 0xE7, 0},
    // Private virtual keys that stand for themselves.
    {0xF0, 0xF0, 0}, {0xF1, 0xF1, 0}, {0xF2, 0xF2, 0}, {0xF3, 0xF3, 0}, {0xF4, 0xF4, 0},
    {0xF7, 0xF7, 0}, {0xF8, 0xF8, 0},
}};
// clang-format on

// The first row with the given column value, or nullptr.
constexpr const KeyCodeRow* findRowByVirtualKey(std::uint32_t virtualKey)
{
    for (const KeyCodeRow& row : KeyCodeTable)
        if (row.virtualKey == virtualKey)
            return &row;
    return nullptr;
}

constexpr const KeyCodeRow* findRowByKeyCode(std::uint32_t keyCode)
{
    for (const KeyCodeRow& row : KeyCodeTable)
        if (row.keyCode == keyCode)
            return &row;
    return nullptr;
}

// Scan code 0 means "no position" and never matches: the rows without a scan code all carry 0.
constexpr const KeyCodeRow* findRowByScanCode(std::uint32_t scanCode)
{
    if (scanCode == 0)
        return nullptr;
    for (const KeyCodeRow& row : KeyCodeTable)
        if (row.scanCode == scanCode)
            return &row;
    return nullptr;
}

static_assert(KeyCodeTable[52].virtualKey == VK_OEM_8 && KeyCodeTable[53].virtualKey == VK_CAPITAL);
static_assert(KeyCodeTable[66].virtualKey == VK_SNAPSHOT && KeyCodeTable[65].scanCode == 0x58);
static_assert(KeyCodeTable[96].virtualKey == VK_APPS && KeyCodeTable[104].keyCode == 0xE7);
static_assert(findRowByKeyCode(0x38) == &KeyCodeTable[51] && findRowByScanCode(0x35) == &KeyCodeTable[51]);
static_assert(findRowByKeyCode(0x32) == nullptr);

} // namespace kestrova
