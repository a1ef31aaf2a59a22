/*
 * Reads and writes one colour of the selected record, both functions finding it through colourIn.
 * Each checks for an empty store and uses the record within a single withLock call, so no profile
 * operation under that lock can come between the two steps.
 */
#include "page/record_colours.h"

#include "profiles/shared_profiles.h"

namespace kestrova {

namespace {

Colour& colourIn(ProfileConfig& record, ColourSlot slot)
{
    if (slot.stageNumber == 0)
        return record.lightColour;
    // Stages count from 1 and the array from 0: stage 3 is index 2.
    return record.dpiColour.at(static_cast<std::size_t>(slot.stageNumber - 1));
}

} // namespace

Argb selectedColour(SharedProfiles& profiles, ColourSlot slot)
{
    return profiles.withLock([slot](ProfileStore& store, ProfileConfig&) {
        return store.profileCount() == 0 ? kOpaqueBlack : opaqueColour(colourIn(store.selectedRecord(), slot));
    });
}

bool storeSelectedColour(SharedProfiles& profiles, ColourSlot slot, Argb chosen)
{
    return profiles.withLock([slot, chosen](ProfileStore& store, ProfileConfig&) {
        if (store.profileCount() == 0)
            return false;
        colourIn(store.selectedRecord(), slot) = storedColour(chosen);
        return true;
    });
}

} // namespace kestrova
