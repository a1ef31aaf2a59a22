#pragma once
// The settings check the worker runs after the mouse may have lost its settings (a wake-up, a
// replug, a link that came back): read the settings back over the connection in use, compare
// them with what the mouse was last given, and send what differs (everything when the mouse lost
// its settings as a whole), or what is still owed from an apply that did not reach it. A later
// check of the Verify phase reads back once more to prove it.

#include <optional>
#include <vector>

#include "protocol/job_results.h"
#include "protocol/page_view.h"
#include "protocol/worker_jobs.h"

namespace kestrova {

enum class CheckPhase {
    Check,    // read back, compare, restore
    Verify,   // read back and compare only
    SendOwed, // no read-back: only send what an apply still owes (restoring turned off)
};

enum class CheckVerdict {
    NoMouse,      // no connection is up: nothing to check
    NothingKnown, // nothing kept of what the mouse was given, and nothing owed: nothing to restore
    Matches,      // the mouse holds what it was given; nothing was sent
    NotVerified,  // the read-back did not answer in full (or, verifying, still differs)
    Applied,      // something was sent; it wants verifying
    ApplyFailed,  // the restore did not reach the mouse (reason)
    ReadOnly,     // the mouse differs, but the connection in use takes no settings
};

struct SettingsCheckResult {
    CheckPhase phase = CheckPhase::Check;
    CheckVerdict verdict = CheckVerdict::NoMouse;
    std::optional<Delivery> reason;
    std::optional<Link> link; // the connection the check went over
    std::vector<ReadGroup> differed;
    bool fullApply = false;
};

// Everything reached the mouse but what the connection itself cannot carry (the polling rate
// over Bluetooth): no later try over it could do better.
bool reachedAllItCan(const ApplyResult& result);

// The connection writes and read-backs go over now: the cable, then the 2.4 GHz receiver, then
// Bluetooth, then a 4 kHz receiver; nothing while none is up.
std::optional<Link> linkInUse(const ConnectionMode& mode);

// owed: an apply asked for since the last one that reached the mouse did not reach it. A record
// that differs from what the mouse was given is owed as well.
SettingsCheckResult runSettingsCheck(const JobPorts& ports, CheckPhase phase, bool owed);

} // namespace kestrova
