#pragma once
// Windows virtual-key codes. The hook reports keys in these numbers and the key table is keyed
// by them, so they stay the program's key language on every platform.

#include <cstdint>

namespace kestrova {

using VirtualKey = std::uint32_t;

inline constexpr VirtualKey VK_BACK = 0x08;
inline constexpr VirtualKey VK_TAB = 0x09;
inline constexpr VirtualKey VK_RETURN = 0x0D;
inline constexpr VirtualKey VK_SHIFT = 0x10;
inline constexpr VirtualKey VK_CONTROL = 0x11;
inline constexpr VirtualKey VK_MENU = 0x12;
inline constexpr VirtualKey VK_PAUSE = 0x13;
inline constexpr VirtualKey VK_CAPITAL = 0x14;
inline constexpr VirtualKey VK_ESCAPE = 0x1B;
inline constexpr VirtualKey VK_SPACE = 0x20;
inline constexpr VirtualKey VK_PRIOR = 0x21;
inline constexpr VirtualKey VK_NEXT = 0x22;
inline constexpr VirtualKey VK_END = 0x23;
inline constexpr VirtualKey VK_HOME = 0x24;
inline constexpr VirtualKey VK_LEFT = 0x25;
inline constexpr VirtualKey VK_UP = 0x26;
inline constexpr VirtualKey VK_RIGHT = 0x27;
inline constexpr VirtualKey VK_DOWN = 0x28;
inline constexpr VirtualKey VK_PRINT = 0x2A;
inline constexpr VirtualKey VK_SNAPSHOT = 0x2C;
inline constexpr VirtualKey VK_INSERT = 0x2D;
inline constexpr VirtualKey VK_DELETE = 0x2E;
// '0'-'9' and 'A'-'Z' are their ASCII codes.
inline constexpr VirtualKey VK_0 = 0x30;
inline constexpr VirtualKey VK_A = 0x41;
inline constexpr VirtualKey VK_LWIN = 0x5B;
inline constexpr VirtualKey VK_RWIN = 0x5C;
inline constexpr VirtualKey VK_APPS = 0x5D;
inline constexpr VirtualKey VK_NUMPAD0 = 0x60;
inline constexpr VirtualKey VK_NUMPAD9 = 0x69;
inline constexpr VirtualKey VK_MULTIPLY = 0x6A;
inline constexpr VirtualKey VK_ADD = 0x6B;
inline constexpr VirtualKey VK_SEPARATOR = 0x6C;
inline constexpr VirtualKey VK_SUBTRACT = 0x6D;
inline constexpr VirtualKey VK_DECIMAL = 0x6E;
inline constexpr VirtualKey VK_DIVIDE = 0x6F;
inline constexpr VirtualKey VK_F1 = 0x70;
inline constexpr VirtualKey VK_F12 = 0x7B;
inline constexpr VirtualKey VK_NUMLOCK = 0x90;
inline constexpr VirtualKey VK_SCROLL = 0x91;
inline constexpr VirtualKey VK_LSHIFT = 0xA0;
inline constexpr VirtualKey VK_RSHIFT = 0xA1;
inline constexpr VirtualKey VK_LCONTROL = 0xA2;
inline constexpr VirtualKey VK_RCONTROL = 0xA3;
inline constexpr VirtualKey VK_LMENU = 0xA4;
inline constexpr VirtualKey VK_RMENU = 0xA5;
inline constexpr VirtualKey VK_OEM_1 = 0xBA;      // ;: on a US keyboard
inline constexpr VirtualKey VK_OEM_PLUS = 0xBB;   // =+
inline constexpr VirtualKey VK_OEM_COMMA = 0xBC;  // ,<
inline constexpr VirtualKey VK_OEM_MINUS = 0xBD;  // -_
inline constexpr VirtualKey VK_OEM_PERIOD = 0xBE; // .>
inline constexpr VirtualKey VK_OEM_2 = 0xBF;      // /?
inline constexpr VirtualKey VK_OEM_3 = 0xC0;      // `~
inline constexpr VirtualKey VK_OEM_4 = 0xDB;      // [{
inline constexpr VirtualKey VK_OEM_5 = 0xDC;      // \|
inline constexpr VirtualKey VK_OEM_6 = 0xDD;      // ]}
inline constexpr VirtualKey VK_OEM_7 = 0xDE;      // '"
inline constexpr VirtualKey VK_OEM_8 = 0xDF;      // none on US; !§ on French, `¬ on UK keyboards
inline constexpr VirtualKey VK_OEM_102 = 0xE2;    // the extra key beside left Shift on ISO keyboards
inline constexpr VirtualKey VK_OEM_ATTN = 0xF0;

} // namespace kestrova
