#include "common/unicode_text.h"

namespace kestrova {

namespace {

bool inRange(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

char16_t minus(char16_t c, int n) { return static_cast<char16_t>(c - n); }

// Blocks where capitals and small letters alternate; smallIsOdd says which of a pair is small.
char16_t upperOfPair(char16_t c, bool smallIsOdd)
{
    const bool odd = (c & 1U) != 0;
    return odd == smallIsOdd ? minus(c, 1) : c;
}

} // namespace

char16_t upperCaseUnit(char16_t c)
{
    if (inRange(c, u'a', u'z'))
        return minus(c, 0x20);
    if (c < 0xE0)
        return c;
    // Latin-1: à-þ except the division sign; ÿ's capital lives in Latin Extended-A.
    if (c <= 0xFE)
        return c == 0xF7 ? c : minus(c, 0x20);
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A.
    if (inRange(c, 0x100, 0x12F) || inRange(c, 0x132, 0x137) || inRange(c, 0x14A, 0x177))
        return upperOfPair(c, true);
    if (inRange(c, 0x139, 0x148) || inRange(c, 0x179, 0x17E))
        return upperOfPair(c, false);
    if (c == 0x131) // dotless i
        return u'I';
    if (c == 0x17F) // long s
        return u'S';
    // The Vietnamese horned letters of Latin Extended-B.
    if (c == 0x1A1 || c == 0x1B0)
        return minus(c, 1);
    // Greek.
    if (c == 0x3AC)
        return 0x386;
    if (inRange(c, 0x3AD, 0x3AF))
        return minus(c, 0x25);
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    if (inRange(c, 0x3B1, 0x3CB))
        return minus(c, 0x20);
    if (c == 0x3CC)
        return 0x38C;
    if (inRange(c, 0x3CD, 0x3CE))
        return minus(c, 0x3F);
    // Cyrillic.
    if (inRange(c, 0x430, 0x44F))
        return minus(c, 0x20);
    if (inRange(c, 0x450, 0x45F))
        return minus(c, 0x50);
    // Latin Extended Additional, which holds most Vietnamese letters.
    if (inRange(c, 0x1E00, 0x1E95) || inRange(c, 0x1EA0, 0x1EFF))
        return upperOfPair(c, true);
    return c;
}

std::u16string upperCase(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        c = upperCaseUnit(c);
    return out;
}

std::u16string_view truncateText(std::u16string_view text, std::size_t maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    std::size_t n = maxUnits;
    // A high surrogate whose partner would be cut off goes with it.
    if (n > 0 && isHighSurrogate(text[n - 1]))
        --n;
    return text.substr(0, n);
}

std::u16string decimalText(long long n)
{
    std::u16string out;
    for (char c : std::to_string(n))
        out.push_back(static_cast<char16_t>(c));
    return out;
}

bool hasVisibleText(std::u16string_view text)
{
    const auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (high(c) && i + 1 < text.size() && low(text[i + 1]))
            return true;
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool nonCharacter = c == 0xFFFE || c == 0xFFFF || (c >= 0xFDD0 && c <= 0xFDEF);
        if (c != u' ' && !control && !nonCharacter && !high(c) && !low(c))
            return true;
    }
    return false;
}

} // namespace kestrova
