#pragma once
// The program's own colours beside its palette's, for what its widget style draws: the style
// sheet's comment lists the same for what it draws.

#include <QRgb>

namespace kestrova::ui::colour {

inline constexpr QRgb kBar = 0x1b1e25;          // title bars, cards, buttons that open nothing
inline constexpr QRgb kHover = 0x2e333e;
inline constexpr QRgb kHoverLine = 0x4a5160;
inline constexpr QRgb kPressed = 0x1f232b;
inline constexpr QRgb kQuietText = 0xa7adba;
inline constexpr QRgb kDisabledText = 0x9096a3;
inline constexpr QRgb kAccent = 0x3fb8a8;
inline constexpr QRgb kAccentHover = 0x57d0c0;  // also the focus line
inline constexpr QRgb kAccentPressed = 0x35a596;
inline constexpr QRgb kOnAccent = 0x0b0d10;
inline constexpr QRgb kAccentGround = 0x1f3a37; // badges, the open button's function
inline constexpr QRgb kAccentLine = 0x2f5f58;
inline constexpr QRgb kBadgeText = 0x8fe3d6;
inline constexpr QRgb kIndicatorLine = 0x8a93a3;
inline constexpr QRgb kSectionHover = 0x262a33;

} // namespace kestrova::ui::colour
