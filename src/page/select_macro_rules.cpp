/*
 * Holds the typed repeat count within its limits; the literal texts "255" and "1" must follow
 * kMaxRepeatCount and kMinRepeatCount.
 */
#include "page/select_macro_rules.h"

#include "common/digit_filters.h"

namespace kestrova {

RepeatCountEntry readRepeatCountEdit(std::u16string_view text)
{
    const int typed = leadingInteger(text);
    if (typed > kMaxRepeatCount)
        return {kMaxRepeatCount, u"255"};
    if (typed < kMinRepeatCount)
        return {kMinRepeatCount, u"1"};
    return {typed, std::nullopt};
}

} // namespace kestrova
