#pragma once
// Small UTF-16 text rules for key names and macro names: upper case without a locale, and cutting
// a text to a field without splitting a character.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova {

// The simple upper-case form of one UTF-16 unit: ASCII, Latin-1, Latin Extended-A, the
// Vietnamese letters, Greek and basic Cyrillic. Other units come back unchanged.
char16_t upperCaseUnit(char16_t unit);

std::u16string upperCase(std::u16string_view text);

constexpr bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The longest prefix of at most maxUnits UTF-16 units that does not split a surrogate pair.
std::u16string_view truncateText(std::u16string_view text, std::size_t maxUnits);

// True when the text shows something: at least one unit that is not a space, a control
// character, a noncharacter (U+FFFE, U+FFFF, U+FDD0 to U+FDEF) or half of a surrogate pair
// without its other half. A name without any is no name.
bool hasVisibleText(std::u16string_view text);

// n in decimal digits, with a leading '-' when negative.
std::u16string decimalText(long long n);

} // namespace kestrova
