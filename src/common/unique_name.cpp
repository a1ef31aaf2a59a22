/*
 * Compares names by their upper-case units, and frees a taken name by trying numbered candidates
 * against the caller's predicate.
 */
#include "common/unique_name.h"

#include <algorithm>

#include "common/unicode_text.h"

namespace kestrova {

bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    const auto same = [](char16_t x, char16_t y) { return upperCaseUnit(x) == upperCaseUnit(y); };
    // The sizes are compared first because std::equal reads as many units of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

std::u16string makeUniqueName(std::u16string_view name, std::size_t maxLength,
                              const std::function<bool(std::u16string_view)>& taken)
{
    if (!taken(name))
        return std::u16string(name);
    // Every taken name fails at most one candidate, so the loop ends.
    for (unsigned n = 1;; ++n) {
        const std::u16string suffix = u"_" + decimalText(n);
        // With maxLength 5, "Macro" and "_1" keep 3 units, giving "Mac_1". The comparison keeps
        // the unsigned subtraction from wrapping.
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
