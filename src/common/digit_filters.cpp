/*
 * Strips text down to digits, or to digits and minus signs, and reads the integer a text starts
 * with. Both filters go through keepOnly, which puts the caret at the end and reports a change
 * when something was dropped.
 */
#include "common/digit_filters.h"

#include <limits>

namespace kestrova {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

template <class Keep>
FilteredText keepOnly(std::u16string_view text, Keep keep)
{
    FilteredText out;
    out.text.reserve(text.size());
    for (char16_t c : text)
        if (keep(c))
            out.text.push_back(c);
    out.caret = out.text.size();
    out.changed = out.text.size() != text.size();
    return out;
}

} // namespace

FilteredText DigitsOnlyFilter(std::u16string_view text) { return keepOnly(text, isDigit); }

FilteredText SignedDigitsFilter(std::u16string_view text)
{
    // A minus is kept wherever it stands: 1-2 stays as it is, and leadingInteger reads it as 1.
    return keepOnly(text, [](char16_t c) { return isDigit(c) || c == u'-'; });
}

// 12ab gives 12, and text without a number at its start gives 0.
int leadingInteger(std::u16string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    constexpr long long kLow = std::numeric_limits<int>::min();
    long long value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 - (text[at] - u'0');
        // Checked after each digit, so value never gets near the limits of long long.
        if (value < kLow) {
            value = kLow;
            break;
        }
    }
    // 2147483648 becomes 2147483647, while -2147483648 fits and is kept.
    if (!negative)
        value = value < -static_cast<long long>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                 : -value;
    return static_cast<int>(value);
}

} // namespace kestrova
