/*
 * Judges a typed profile name and turns the verdict into the message box to show. The tests run in
 * the order empty, too long, taken, and the first that fails decides the message.
 */
#include "profiles/profile_name_rules.h"

#include "common/unique_name.h"
#include "profiles/profile_store.h"

namespace kestrova {

ProfileNameCheck checkProfileName(std::u16string_view name, std::span<const std::u16string> profileNames)
{
    if (name.empty())
        return ProfileNameCheck::Empty;
    // Refused rather than cut, so that what the user sees in the list is what was typed.
    if (name.size() > kMaxProfileNameLength)
        return ProfileNameCheck::TooLong;
    // With an empty list this loop does nothing and only the two tests above count; checkAgainst
    // relies on that.
    for (const std::u16string& existing : profileNames)
        if (sameNameIgnoringCase(existing, name))
            return ProfileNameCheck::Taken;
    return ProfileNameCheck::Accepted;
}

std::optional<MessageBoxText> profileNameRefusal(ProfileNameCheck check)
{
    switch (check) {
    case ProfileNameCheck::Accepted:
        return std::nullopt;
    case ProfileNameCheck::Empty:
        return warningBox(kEmptyNameTextKey);
    case ProfileNameCheck::TooLong:
        return warningBox(kLongNameTextKey);
    case ProfileNameCheck::Taken:
        return warningBox(kTakenNameTextKey);
    }
    // Reached only by a value that is none of the enumerators.
    return std::nullopt;
}

} // namespace kestrova
