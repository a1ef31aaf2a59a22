#include "platform/evdev_scan_codes.h"

#include <array>
#include <utility>

namespace kestrova {

namespace {

// Evdev codes 1 to 88 are the set 1 codes themselves; above that the extended keys.
constexpr std::uint32_t kLastPlainEvdev = 88;

constexpr auto kExtended = std::to_array<std::pair<std::uint32_t, ScanCode>>({
    {96, 0xE01C},  // keypad Enter
    {97, 0xE01D},  // right Ctrl
    {98, 0xE035},  // keypad /
    {99, 0xE037},  // Print Screen
    {100, 0xE038}, // right Alt
    {102, 0xE047}, // Home
    {103, 0xE048}, // Up
    {104, 0xE049}, // Page Up
    {105, 0xE04B}, // Left
    {106, 0xE04D}, // Right
    {107, 0xE04F}, // End
    {108, 0xE050}, // Down
    {109, 0xE051}, // Page Down
    {110, 0xE052}, // Insert
    {111, 0xE053}, // Delete
    {119, 0xE045}, // Pause (sent as E1 1D 45; the virtual key is all that matters here)
    {125, 0xE05B}, // left Super
    {126, 0xE05C}, // right Super
    {127, 0xE05D}, // Menu
});

constexpr auto kFixed = std::to_array<std::pair<ScanCode, VirtualKey>>({
    {0x01, VK_ESCAPE},    {0x0E, VK_BACK},       {0x0F, VK_TAB},       {0x1C, VK_RETURN},
    {0x1D, VK_LCONTROL},  {0x2A, VK_LSHIFT},     {0x36, VK_RSHIFT},    {0x37, VK_MULTIPLY},
    {0x38, VK_LMENU},     {0x39, VK_SPACE},      {0x3A, VK_CAPITAL},   {0x3B, VK_F1},
    {0x3C, VK_F1 + 1},    {0x3D, VK_F1 + 2},     {0x3E, VK_F1 + 3},    {0x3F, VK_F1 + 4},
    {0x40, VK_F1 + 5},    {0x41, VK_F1 + 6},     {0x42, VK_F1 + 7},    {0x43, VK_F1 + 8},
    {0x44, VK_F1 + 9},    {0x45, VK_NUMLOCK},    {0x46, VK_SCROLL},    {0x47, VK_NUMPAD0 + 7},
    {0x48, VK_NUMPAD0 + 8}, {0x49, VK_NUMPAD9},  {0x4A, VK_SUBTRACT},  {0x4B, VK_NUMPAD0 + 4},
    {0x4C, VK_NUMPAD0 + 5}, {0x4D, VK_NUMPAD0 + 6}, {0x4E, VK_ADD},    {0x4F, VK_NUMPAD0 + 1},
    {0x50, VK_NUMPAD0 + 2}, {0x51, VK_NUMPAD0 + 3}, {0x52, VK_NUMPAD0}, {0x53, VK_DECIMAL},
    {0x57, VK_F1 + 10},   {0x58, VK_F12},        {0xE01C, VK_RETURN},  {0xE01D, VK_RCONTROL},
    {0xE035, VK_DIVIDE},  {0xE037, VK_SNAPSHOT}, {0xE038, VK_RMENU},   {0xE045, VK_PAUSE},
    {0xE047, VK_HOME},    {0xE048, VK_UP},       {0xE049, VK_PRIOR},   {0xE04B, VK_LEFT},
    {0xE04D, VK_RIGHT},   {0xE04F, VK_END},      {0xE050, VK_DOWN},    {0xE051, VK_NEXT},
    {0xE052, VK_INSERT},  {0xE053, VK_DELETE},   {0xE05B, VK_LWIN},    {0xE05C, VK_RWIN},
    {0xE05D, VK_APPS},
});

// The typing keys of a US keyboard row by row, from the scan code of the first key of each row.
struct TypingRow {
    ScanCode first;
    std::array<VirtualKey, 13> keys; // 0 ends a row
};
constexpr auto kUsTypingRows = std::to_array<TypingRow>({
    {0x02, {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, 0}},
    {0x10, {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, 0}},
    {0x1E, {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3, 0}},
    {0x2B, {VK_OEM_5, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, 0, 0}},
    {0x56, {VK_OEM_102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
});

} // namespace

VirtualKey usTypingVirtualKey(ScanCode scanCode)
{
    for (const TypingRow& row : kUsTypingRows) {
        if (scanCode < row.first || scanCode >= row.first + row.keys.size())
            continue;
        if (const VirtualKey key = row.keys[scanCode - row.first])
            return key;
    }
    return 0;
}

ScanCode scanCodeFromEvdev(std::uint32_t evdevCode)
{
    if (evdevCode >= 1 && evdevCode <= kLastPlainEvdev)
        return evdevCode;
    for (const auto& [evdev, scan] : kExtended)
        if (evdev == evdevCode)
            return scan;
    return 0;
}

std::uint32_t evdevFromScanCode(ScanCode scanCode)
{
    if (scanCode >= 1 && scanCode <= kLastPlainEvdev)
        return scanCode;
    for (const auto& [evdev, scan] : kExtended)
        if (scan == scanCode)
            return evdev;
    return 0;
}

VirtualKey fixedVirtualKey(ScanCode scanCode)
{
    for (const auto& [scan, key] : kFixed)
        if (scan == scanCode)
            return key;
    return 0;
}

ScanCode fixedScanCode(VirtualKey virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT: return 0x2A;
    case VK_CONTROL: return 0x1D;
    case VK_MENU: return 0x38;
    default: break;
    }
    // The first row wins: keypad Enter shares VK_RETURN with the main Enter key.
    for (const auto& [scan, key] : kFixed)
        if (key == virtualKey)
            return scan;
    return 0;
}

} // namespace kestrova
