#pragma once
// ASCII-only case rules for paths, device names and file names, which never hold other letters
// that matter.

#include <string>
#include <string_view>

namespace kestrova {

std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);
bool equalIgnoringCase(std::string_view a, std::string_view b);
// Exact substring test; callers upper-case the text first.
inline bool containsText(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace kestrova
