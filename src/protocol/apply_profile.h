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

    static ChangeSet all();
    ChangeSet& operator|=(const ChangeSet& other);
    friend bool operator==(const ChangeSet&, const ChangeSet&) = default;
};

// unconfirmed: the groups whose state on the mouse is not known (a write that went out but was
// never confirmed); they are sent whatever lastApplied says.
ChangeSet detectChanges(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply,
                        const ChangeSet& unconfirmed = {});

// Takes one report; the result is the transport's.
using ReportWriter = std::function<WriteResult(std::span<const std::uint8_t> report)>;

// Sends the prologue and the changed groups in the order the mouse expects, and says which
// reached the mouse. A group that cannot have reached it (no connection, a connection that takes
// no settings, a failed transfer, a device gone) ends the apply once the transport has made every
// attempt it allows: the groups after it are reported as not tried, for the same reason, so that
// an apply that cannot succeed ends within seconds; they stay pending. An unacknowledged group
// does not end it (the report may have arrived); it is sent again by the next apply
// (settleUnconfirmed).
// A group the connection cannot carry (NotCarried) counts as sent only when the mouse is known
// to hold it already (equal to lastApplied and not unconfirmed); it never ends the apply.
ApplyResult applyProfile(const ProfileConfig& selected, const ProfileConfig& lastApplied, bool fullApply,
                         const ReportWriter& writeReport, const ChangeSet& unconfirmed = {});

// What the mouse's state is after an apply: a group that was sent is known again; one whose
// write went out but was not confirmed (unacknowledged, failed part-way, cut off) is not, so the
// next apply sends it even when the record was put back to what lastApplied holds.
void settleUnconfirmed(ChangeSet& unconfirmed, const ApplyResult& result);

// Copies into lastApplied the fields of the groups the result lists as sent, from the record
// that was sent; the others keep what the mouse last had, so they stay pending.
void recordDelivered(const ApplyResult& result, const ProfileConfig& sent, ProfileConfig& lastApplied);

} // namespace kestrova
