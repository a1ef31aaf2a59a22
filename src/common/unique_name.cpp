#include "common/unique_name.h"

#include <algorithm>

namespace kestrova {

namespace {

// Upper case pairs whose lower case follows at an odd code point.
bool evenUpperOddLower(char16_t c)
{
    return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
           (c >= 0x1EA0 && c <= 0x1EF9);
}

bool oddUpperEvenLower(char16_t c)
{
    return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
}

char16_t foldCase(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 0x20);
    if (c < 0x00C0)
        return c;
    if (c <= 0x00DE)
        return c == 0x00D7 ? c : static_cast<char16_t>(c + 0x20);
    if (evenUpperOddLower(c))
        return (c & 1) == 0 ? static_cast<char16_t>(c + 1) : c;
    if (oddUpperEvenLower(c))
        return (c & 1) == 1 ? static_cast<char16_t>(c + 1) : c;
    if (c == 0x0178) // Y with diaeresis
        return 0x00FF;
    if (c == 0x01A0 || c == 0x01AF) // O and U with horn
        return static_cast<char16_t>(c + 1);
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0410 && c <= 0x042F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }

} // namespace

bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

std::u16string makeUniqueName(std::u16string_view name, std::size_t maxLength,
                              const std::function<bool(std::u16string_view)>& taken)
{
    if (!taken(name))
        return std::u16string(name);
    // Every taken name fails at most one candidate, so the loop ends.
    for (unsigned n = 1;; ++n) {
        std::u16string suffix = u"_";
        for (char c : std::to_string(n))
            suffix.push_back(static_cast<char16_t>(c));
        std::size_t keep = std::min(name.size(), maxLength > suffix.size() ? maxLength - suffix.size() : 0);
        if (keep > 0 && keep < name.size() && isHighSurrogate(name[keep - 1]))
            --keep;
        std::u16string candidate(name.substr(0, keep));
        candidate += suffix;
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace kestrova
