#pragma once
// What the profile name dialog accepts. The name is taken exactly as typed (no trimming, any
// characters), but it must not be empty, must fit the record's 99 units, and no profile may have
// it already, compared without regard to case; the profile being renamed counts as well.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "profiles/message_box_text.h"

namespace kestrova {

inline constexpr std::string_view kNewProfileTitleKey = "profile_name_1_text";
inline constexpr std::string_view kRenameProfileTitleKey = "profile_name_2_text";

inline constexpr std::string_view kEmptyNameTextKey = "warn_name_1_text";
inline constexpr std::string_view kTakenNameTextKey = "warn_name_2_text";
inline constexpr std::string_view kLongNameTextKey = "warn_name_3_text";

enum class ProfileNameCheck { Accepted, Empty, TooLong, Taken };

// Length is counted in UTF-16 units, as the record holds it.
ProfileNameCheck checkProfileName(std::u16string_view name, std::span<const std::u16string> profileNames);

// The message box that refuses a name; nothing for an accepted one.
std::optional<MessageBoxText> profileNameRefusal(ProfileNameCheck check);

} // namespace kestrova
