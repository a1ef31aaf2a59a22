#pragma once
// Names of profiles and macros are compared without regard to case, and a taken name is made
// free by a "_1", "_2", ... suffix.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kestrova {

// Case-insensitive equality of two names: equal when their upper-case forms (upperCaseUnit) are,
// so that the name shown in capitals and the name compared are the same one.
bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b);

// name itself when taken(name) is false; otherwise the first of "name_1", "name_2", ... that
// is not taken. A suffixed result holds at most maxLength units: the base is shortened as far
// as the suffix needs (never in the middle of a surrogate pair).
std::u16string makeUniqueName(std::u16string_view name, std::size_t maxLength,
                              const std::function<bool(std::u16string_view)>& taken);

} // namespace kestrova
