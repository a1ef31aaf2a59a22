#pragma once
// Numbered control names ("ms_5_slider_dpi_3"): the number after a prefix, and the name of a number.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// n when name is prefix followed by the decimal n, 1 <= n <= last, and nothing else.
std::optional<int> controlNumber(std::string_view name, std::string_view prefix, int last);

// The name of control n: prefix followed by the decimal n.
inline std::string numbered(std::string_view prefix, long long n) { return std::string(prefix) + std::to_string(n); }

} // namespace kestrova
