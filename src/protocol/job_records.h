#pragma once
// The records an apply or a read-back works on, as the worker reaches them. The profile list
// behind them (and its one mutex) belongs to the profiles; jobs only take snapshots and hand
// back what they sent or read.

#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/apply_profile.h"
#include "protocol/job_results.h"
#include "protocol/profile_config.h"

namespace kestrova {

// What a job starts from.
struct JobSnapshot {
    std::uint32_t selectedProfile = 0;
    ProfileConfig selected;
    ProfileConfig lastApplied;
    bool fullApply = false;
    // The groups whose state on the mouse is not known; the apply sends them whatever
    // lastApplied says.
    ChangeSet unconfirmed;
    // lastApplied is what the mouse was given or reported, in this run or kept from an earlier
    // one; false while it is only a guess (nothing kept, nothing delivered yet).
    bool lastAppliedKnown = false;
};

class JobRecords {
public:
    virtual ~JobRecords() = default;

    // The selected record, lastApplied and fullApply, taken together; fullApply is cleared by
    // the taking, so that a request made while the job runs is kept for the next job. Empty
    // while the list is.
    virtual std::optional<JobSnapshot> takeSnapshot() = 0;

    // The same without clearing fullApply: for a job that only looks.
    virtual std::optional<JobSnapshot> peekSnapshot() = 0;

    // A settings check found the mouse holding `reported` for `lost` where lastApplied says
    // otherwise: those groups go into lastApplied (the live record keeps what the user set, so
    // the next apply sends them again). Returns true, and asks for a full apply, when the mouse
    // lost its settings as a whole; the buttons and macros, which cannot be read back, are
    // then gone too.
    virtual bool storeMouseHeld(const JobSnapshot& from, const ProfileConfig& reported,
                                const std::vector<ReadGroup>& lost) = 0;

    // What the mouse was given by an apply: the snapshot that was sent, not the live record.
    virtual void setLastApplied(const ProfileConfig& sent) = 0;

    // What an apply that started from `sent` got to the mouse: the groups it sent go into
    // lastApplied; the others stay pending, and a full apply asked for stays asked for. A group
    // whose write was not confirmed becomes unconfirmed until a later apply or read-back.
    virtual void storeApplied(const JobSnapshot& sent, const ApplyResult& result) = 0;

    // What a read-back that started from `from` found on the mouse: it goes into lastApplied,
    // and into the selected record unless another profile was selected meanwhile. The blocks
    // the result lists as read are known again.
    virtual void storeReadBack(const JobSnapshot& from, const ProfileConfig& reported, const ReadBackResult& result) = 0;

    // Writes the records to their file; false when that failed.
    virtual bool save() = 0;

protected:
    JobRecords() = default;
    JobRecords(const JobRecords&) = default;
    JobRecords& operator=(const JobRecords&) = default;
};

} // namespace kestrova
