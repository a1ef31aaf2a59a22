#pragma once
// The default profile: what a new profile starts with and what "restore" returns a profile to.

#include <string_view>

#include "protocol/profile_config.h"

namespace kestrova {

// Writes the default values over a record. The name, the move-mode flag and the two zero
// reserved blocks at 2216 and 2236 are kept; all 24 button slots are cleared and slots 1 to 18
// receive their default bindings.
void resetProfileToDefaults(ProfileConfig& config);

// The DPI part of the defaults alone: the stage values and their copies, which stages are
// enabled, their colours, and the current stage (stage 2). Nothing else changes.
void resetDpiStagesToDefaults(ProfileConfig& config);

// A zeroed record after the reset, named name (cut to 99 characters).
ProfileConfig defaultProfile(std::u16string_view name);

} // namespace kestrova
