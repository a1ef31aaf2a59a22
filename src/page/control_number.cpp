#include "page/control_number.h"

namespace kestrova {

std::optional<int> controlNumber(std::string_view name, std::string_view prefix, int last)
{
    if (!name.starts_with(prefix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // No sign, no leading zero, at most three digits: exactly the names the skin is given.
    if (digits.empty() || digits.size() > 3 || digits.front() == '0')
        return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > last)
        return std::nullopt;
    return n;
}

} // namespace kestrova
