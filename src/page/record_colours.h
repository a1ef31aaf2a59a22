#pragma once
// The colours the page's colour buttons choose: the lighting's and each DPI stage's, read from
// and written into the selected profile under the profiles' lock. The dialog runs between the
// two with no lock held.

#include <optional>

#include "page/page_values.h"
#include "protocol/profile_config.h"

namespace kestrova {

class SharedProfiles;

// Which of the selected record's colours a button stands for.
struct ColourSlot {
    static ColourSlot lighting() { return {}; }
    static ColourSlot stage(int number) { return {number}; } // 1 to kStageCount

    int stageNumber = 0; // 0 for the lighting colour

    friend bool operator==(const ColourSlot&, const ColourSlot&) = default;
};

// The colour the dialog opens with: the slot's, opaque; black when there is no profile.
Argb selectedColour(SharedProfiles& profiles, ColourSlot slot);
// Stores the chosen colour in the slot of the selected record; false when there is no profile.
bool storeSelectedColour(SharedProfiles& profiles, ColourSlot slot, Argb chosen);

} // namespace kestrova
