#pragma once
// Numbered control names ("ms_5_slider_dpi_3"): the number after a prefix.

#include <optional>
#include <string_view>

namespace kestrova {

// n when name is prefix followed by the decimal n, 1 <= n <= last, and nothing else.
std::optional<int> controlNumber(std::string_view name, std::string_view prefix, int last);

} // namespace kestrova
