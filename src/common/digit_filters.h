#pragma once
// The filters the number edits run on every text change, and the reading of an edit's number.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova {

struct FilteredText {
    std::u16string text;
    std::size_t caret = 0; // where the caret goes: the end of text
    // False when nothing was removed. The window then leaves the edit alone: writing the text
    // back would raise another text change, and a caret moved to the end would stop the user
    // from typing in the middle.
    bool changed = false;
};

// Keeps the decimal digits 0 to 9 and removes everything else.
FilteredText DigitsOnlyFilter(std::u16string_view text);

// The same, but '-' characters are kept too.
FilteredText SignedDigitsFilter(std::u16string_view text);

// The number an edit holds: leading blanks, an optional sign, then the leading decimal digits;
// 0 when there are none. Values beyond the range of int stop at its ends instead of overflowing.
int leadingInteger(std::u16string_view text);

} // namespace kestrova
