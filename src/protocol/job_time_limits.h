#pragma once
// How long an apply or a read-back can take at most under the transport's retry rules, so that
// whoever waits for a job waits that long and no longer.

#include "common/clock.h"
#include "protocol/profile_config.h"

namespace kestrova {

// A full apply of the record over the slowest connection, every report taking every attempt.
Milliseconds applyTimeLimit(const ProfileConfig& record);
// A read-back of the three blocks, every attempt failing as late as the rules allow.
Milliseconds readBackTimeLimit();

} // namespace kestrova
