#pragma once
// The profile list's selection handling. The page selects entries itself without a
// notification (at start-up, after a profile operation); whichever ItemSelect the list then
// sends for the entry it already shows is an echo and is dropped, so the start-up selection
// never causes a second full apply. Any other entry is the user's choice and takes effect, the
// first one after start-up included.

#include <cstddef>
#include <optional>

#include "profiles/profile_operations.h"
#include "profiles/shared_profiles.h"

namespace kestrova {

class ProfileListSelection {
public:
    // Start-up: the entry of the stored selection, which the page selects without a
    // notification; nothing while the list is empty. No apply is asked for.
    std::optional<std::size_t> start(SharedProfiles& profiles);

    // The page selected entry without a notification (after an operation's selectEntry).
    void showSilently(std::size_t entry) { shown_ = entry; }

    // An ItemSelect of the list: the entry to make current, or nothing for the entry already
    // shown and for no entry (a negative index).
    std::optional<std::size_t> itemSelected(int entry);

    std::optional<std::size_t> shownEntry() const { return shown_; }

private:
    std::optional<std::size_t> shown_;
};

// itemSelected, then selectProfile for an entry that takes effect; a result that is not done
// (and asks for nothing) otherwise.
ProfileOperationResult profileListItemSelected(ProfileListSelection& selection, SharedProfiles& profiles, int entry);

} // namespace kestrova
