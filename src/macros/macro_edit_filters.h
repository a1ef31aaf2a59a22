#pragma once
// What the macro editor's number edits let through as the user types: the movement edits take
// a sign and stop at -999 and 999, the delay edits take digits only. The window asks on every
// text change and writes back only what differs, so that the caret is left alone otherwise.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The text the edit named `edit` shows instead of `typed`; nothing when it keeps `typed` (or
// is not one of the number edits).
std::optional<std::u16string> filteredEditText(std::string_view edit, std::u16string_view typed);

} // namespace kestrova
