/*
 * Remembers which entry the profile list shows, so that only a different one goes on to
 * selectProfile. The new entry is recorded before the store has accepted it; when the store
 * refuses, start reads the stored selection back.
 */
#include "page/profile_list_selection.h"

namespace kestrova {

std::optional<std::size_t> ProfileListSelection::start(SharedProfiles& profiles)
{
    shown_ = profiles.withLock([](ProfileStore& store, ProfileConfig&) -> std::optional<std::size_t> {
        if (store.profileCount() == 0)
            return std::nullopt;
        return store.selectedProfile();
    });
    return shown_;
}

std::optional<std::size_t> ProfileListSelection::itemSelected(int entry)
{
    if (entry < 0)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(entry);
    // An empty shown_ equals no index, so a pick made after an empty start goes through.
    if (shown_ == index)
        return std::nullopt;
    shown_ = index;
    return index;
}

ProfileOperationResult profileListItemSelected(ProfileListSelection& selection, SharedProfiles& profiles, int entry)
{
    const std::optional<std::size_t> index = selection.itemSelected(entry);
    if (!index)
        return {};
    ProfileOperationResult result = selectProfile(profiles, *index);
    // An entry the store does not have (a list out of step) leaves the selection where it was.
    if (!result.done)
        selection.start(profiles);
    return result;
}

} // namespace kestrova
