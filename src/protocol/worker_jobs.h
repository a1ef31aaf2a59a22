#pragma once
// The two jobs the worker runs: an apply (the changed groups of the selected record to the mouse)
// and a read-back (the mouse's settings into the record). Both stop the receiver watchdogs while
// they run, so that no receiver times out during a long write, and show the page busy.

#include "common/clock.h"
#include "common/message_target.h"
#include "protocol/ble_query_replies.h"
#include "protocol/ble_writer.h"
#include "protocol/connection_mode.h"
#include "protocol/feature_transport.h"
#include "protocol/job_records.h"
#include "protocol/page_view.h"
#include "protocol/query_profile.h"

namespace kestrova {

struct JobPorts {
    ConnectionMode& mode;
    JobRecords& profiles;
    FeatureTransport& transport;
    Clock& clock;
    MessageTarget& target;
    PageView& view;
    BleWriter* ble = nullptr;
    TraceSink trace = {};
    // Where a settings check takes the Bluetooth query reply; null: checks over Bluetooth go
    // unanswered.
    BleQueryReplies* bleReplies = nullptr;
};

// The receiver watchdogs stop while a job talks to the mouse, so that none times out during a
// long write, and start again afterwards (all three: an expiry then finds nothing to do for a
// receiver that is not connected).
void stopWatchdogs(MessageTarget& target);
void startWatchdogs(MessageTarget& target);

// The cable open, or any receiver or Bluetooth connection up.
bool anyConnectionUp(const ConnectionMode& mode);

// Sends what differs between the selected record and lastApplied (everything with fullApply),
// saves the store, and records in lastApplied what reached the mouse: a group that did not stays
// pending (and a full apply stays asked for), as does an edit made while the job runs. The
// result also goes to the view.
ApplyResult runApplyJob(const JobPorts& ports);

// Over Bluetooth only sends the request and leaves the read-back shown busy until the reply
// arrives as a notification. Otherwise reads the mouse back into a snapshot and merges what it
// reported into the record and lastApplied, then refreshes the page and saves. The result also
// goes to the view (over Bluetooth, when the reply has come).
ReadBackResult runReadBackJob(const JobPorts& ports);

} // namespace kestrova
