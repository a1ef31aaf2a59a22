#pragma once
// Writing a record into the mouse: only the groups that differ from what the mouse was last
// given, unless a full apply is asked for.

#include <array>
#include <functional>
#include <span>

#include "protocol/job_results.h"
#include "protocol/profile_config.h"

namespace kestrova {

struct ChangeSet {
    bool dpi = false;
    bool lighting = false;
    bool polling = false;
    bool buttons = false;
    std::array<bool, kButtonCount> macros{};

    friend bool operator==(const ChangeSet&, const ChangeSet&) = default;
};

ChangeSet detectChanges(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply);

// Takes one report; the result is the transport's.
using ReportWriter = std::function<WriteResult(std::span<const std::uint8_t> report)>;

// Sends the prologue and the changed groups in the order the mouse expects, and says which
// reached the mouse. A group that cannot have reached it (no connection, a connection that takes
// no settings, a failed transfer, a device gone) ends the apply once the transport has made every
// attempt it allows: the groups after it are reported as not tried, for the same reason, so that
// an apply that cannot succeed never takes minutes. An unacknowledged group does not end it.
ApplyResult applyProfile(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply,
                         const ReportWriter& writeReport);

// Copies into lastApplied the fields of the groups the result lists as sent, from the record
// that was sent; the others keep what the mouse last had, so they stay pending.
void recordDelivered(const ApplyResult& result, const ProfileConfig& sent, ProfileConfig& lastApplied);

} // namespace kestrova
