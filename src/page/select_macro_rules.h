#pragma once
// The repeat count typed into the select-macro dialog, held within what the mouse plays.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

inline constexpr int kMinRepeatCount = 1;
inline constexpr int kMaxRepeatCount = 255;
inline constexpr int kLastPlayMode = 2;

struct RepeatCountEntry {
    int count = kMinRepeatCount;
    std::optional<std::u16string> rewrite; // the text the edit shows instead, when it changes
};

// When the count edit is left: 1 to 255 as typed; above 255 gives 255 and 0 or less (an empty
// edit too) gives 1, and the edit then shows that number.
RepeatCountEntry readRepeatCountEdit(std::u16string_view text);

} // namespace kestrova
