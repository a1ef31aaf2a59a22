#pragma once
// Fields of the text files of /proc, read without iostreams.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace kestrova {

// The next field of text up to separator (runs of it count as one), taken off its front; empty
// when none is left.
inline std::string_view nextField(std::string_view& text, char separator = ' ')
{
    const std::size_t start = text.find_first_not_of(separator);
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const std::size_t end = std::min(text.find(separator), text.size());
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end);
    return field;
}

// The whole field as a number, or nothing.
template <typename Number>
std::optional<Number> fieldNumber(std::string_view field, int base = 10)
{
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, base);
    if (error != std::errc{} || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

} // namespace kestrova
