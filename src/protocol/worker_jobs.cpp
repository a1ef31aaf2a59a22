/*
 * Carries out the apply and read-back jobs through the ports it is given. Each job stops the
 * watchdogs, shows the page busy, works on a snapshot of the record while it talks to the mouse,
 * and then hands the outcome to the record store and the view. A Bluetooth read-back takes no
 * snapshot and may finish later, when its reply arrives.
 */
#include "protocol/worker_jobs.h"

#include <memory>

#include "common/messages.h"
#include "protocol/apply_profile.h"

namespace kestrova {

namespace {

// Stop and start share this list, so a timer that one touches is restarted or stopped by the
// other.
constexpr TimerId kWatchdogs[] = {TimerId::Watchdog24G, TimerId::Watchdog4kA, TimerId::Watchdog4kB};

} // namespace

void stopWatchdogs(MessageTarget& target)
{
    for (const TimerId id : kWatchdogs)
        target.killTimer(id);
}

void startWatchdogs(MessageTarget& target)
{
    for (const TimerId id : kWatchdogs)
        target.setTimer(id, kWatchdogMs);
}

bool anyConnectionUp(const ConnectionMode& mode)
{
    // The cable counts only in the WIRED_OPEN state; the other connections are plain flags.
    return mode.wiredState == WIRED_OPEN || mode.receiver24Connected || mode.receiver4kAConnected ||
           mode.receiver4kBConnected || mode.bleConnected;
}

ApplyResult runApplyJob(const JobPorts& ports)
{
    stopWatchdogs(ports.target);
    ports.view.showBusy(WorkerJob::Apply, true);

    // The writes pause for seconds; they work on a copy so that the page stays free to edit.
    const std::optional<JobSnapshot> snapshot = ports.profiles.takeSnapshot();
    // Without a snapshot this stays as constructed and nothing is written or stored, but the
    // watchdogs still restart and the view is still told that the job ended.
    ApplyResult result;
    ports.transport.startJob();
    if (snapshot) {
        result = applyProfile(snapshot->selected, snapshot->lastApplied, snapshot->fullApply,
                              [&](std::span<const std::uint8_t> report) { return ports.transport.writeReport(report); },
                              snapshot->unconfirmed);
    }
    startWatchdogs(ports.target);
    if (snapshot) {
        ports.profiles.save();
        ports.profiles.storeApplied(*snapshot, result);
    }
    ports.view.showBusy(WorkerJob::Apply, false);
    ports.view.applyEnded(result);
    return result;
}

ReadBackResult runReadBackJob(const JobPorts& ports)
{
    stopWatchdogs(ports.target);
    const QueryPorts query{ports.mode, ports.transport, ports.clock, ports.ble, ports.trace};
    ReadBackResult result;
    if (ports.mode.bleConnected) {
        ports.view.showBusy(WorkerJob::ReadBack, true);
        // Only the request goes out here; the record is filled when the reply comes.
        const auto unused = std::make_unique<ProfileConfig>();
        result = queryProfile(*unused, query);
        startWatchdogs(ports.target);
        // While a reply is awaited, the busy display and the view's end call are left for its
        // arrival. If none is awaited, both must be settled here or the page would stay busy.
        if (!result.awaitingNotification) {
            ports.view.showBusy(WorkerJob::ReadBack, false);
            ports.view.readBackEnded(result);
        }
        return result;
    }

    ports.view.showBusy(WorkerJob::ReadBack, true);
    if (const std::optional<JobSnapshot> snapshot = ports.profiles.takeSnapshot()) {
        // Starts as a copy of the selected record, so whatever the query does not fill in keeps
        // its present value.
        const auto reported = std::make_unique<ProfileConfig>(snapshot->selected);
        result = queryProfile(*reported, query);
        // The merge comes first, so that the refresh and the save both see what the mouse
        // reported.
        ports.profiles.storeReadBack(*snapshot, *reported, result);
        ports.view.refreshView();
        ports.profiles.save();
    } else {
        // With no record to fill, the mouse is not asked, and the three groups are reported as
        // unanswered.
        result.unanswered = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
    }
    ports.view.showBusy(WorkerJob::ReadBack, false);
    startWatchdogs(ports.target);
    ports.view.readBackEnded(result);
    return result;
}

} // namespace kestrova
