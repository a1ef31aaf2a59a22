#pragma once
// A message box as the logic asks for it: the language keys of its title and its text. The window
// side looks both up and shows the box; the logic never opens one itself.

#include <string_view>

namespace kestrova {

struct MessageBoxText {
    std::string_view titleKey;
    std::string_view textKey;

    friend bool operator==(const MessageBoxText&, const MessageBoxText&) = default;
};

inline constexpr std::string_view kWarningTitleKey = "warning_title_text";
// A background write of the profiles failed.
inline constexpr std::string_view kSaveFailTextKey = "save_fail_text";

inline constexpr MessageBoxText warningBox(std::string_view textKey) { return {kWarningTitleKey, textKey}; }

} // namespace kestrova
