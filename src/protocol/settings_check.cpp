#include "protocol/settings_check.h"

#include <algorithm>
#include <memory>

#include "protocol/apply_profile.h"
#include "protocol/read_back_check.h"

namespace kestrova {

namespace {

// How long a check waits for the Bluetooth query reply; the mouse answers within a few hundred
// milliseconds.
constexpr std::chrono::milliseconds kBleReplyBound{2000};

bool onlyReadOnlyLinks(const ConnectionMode& mode)
{
    return mode.wiredState != WIRED_OPEN && !mode.receiver24Connected && !mode.bleConnected &&
           (mode.receiver4kAConnected || mode.receiver4kBConnected);
}

// The mouse's settings into `reported` (which starts as lastApplied, so that what no block
// carries compares equal); false with the reason when a block did not answer in full.
bool readMouse(const JobPorts& ports, ProfileConfig& reported, std::optional<Delivery>& reason)
{
    const QueryPorts query{ports.mode, ports.transport, ports.clock, ports.ble, ports.trace};
    if (ports.mode.bleConnected) {
        if (!ports.bleReplies)
            return false;
        ports.bleReplies->expect();
        const ReadBackResult asked = queryProfile(reported, query);
        if (!asked.awaitingNotification) {
            reason = asked.reason;
            ports.bleReplies->take(std::chrono::milliseconds{0});
            return false;
        }
        const auto reply = ports.bleReplies->take(kBleReplyBound);
        return reply && decodeBleQueryReply(reported, *reply);
    }
    const ReadBackResult read = queryProfile(reported, query);
    reason = read.reason;
    return read.complete();
}

SettingsCheckResult applied(SettingsCheckResult result, const ApplyResult& sent)
{
    if (reachedAllItCan(sent)) {
        result.verdict = CheckVerdict::Applied;
    } else {
        result.verdict = CheckVerdict::ApplyFailed;
        result.reason = sent.failure();
    }
    return result;
}

} // namespace

bool reachedAllItCan(const ApplyResult& result)
{
    return std::all_of(result.notSent.begin(), result.notSent.end(),
                       [](const GroupDelivery& g) { return g.delivery == Delivery::NotCarried; });
}

std::optional<Link> linkInUse(const ConnectionMode& mode)
{
    if (mode.bleConnected)
        return Link::Bluetooth;
    if (mode.wiredState == WIRED_OPEN)
        return Link::Cable;
    if (mode.receiver24Connected)
        return Link::Receiver24;
    if (mode.receiver4kAConnected)
        return Link::Receiver4kA;
    if (mode.receiver4kBConnected)
        return Link::Receiver4kB;
    return std::nullopt;
}

SettingsCheckResult runSettingsCheck(const JobPorts& ports, CheckPhase phase, bool owed)
{
    SettingsCheckResult result;
    result.phase = phase;
    result.link = linkInUse(ports.mode);
    if (!result.link)
        return result;
    if (phase == CheckPhase::SendOwed) {
        if (!owed) {
            result.verdict = CheckVerdict::Matches;
            return result;
        }
        return applied(result, runApplyJob(ports));
    }
    const std::optional<JobSnapshot> snapshot = ports.profiles.peekSnapshot();
    // Owed too: what the record holds and the mouse was never given (an edit made while no
    // connection was up, a group an earlier restore could not get through, across restarts).
    if (snapshot && snapshot->lastAppliedKnown) {
        ChangeSet pending = detectChanges(snapshot->selected, snapshot->lastApplied, false, snapshot->unconfirmed);
        // Bluetooth never carries the polling rate: that difference is no debt it could pay.
        if (ports.mode.bleConnected)
            pending.polling = false;
        if (pending != ChangeSet{})
            owed = true;
    }
    if (!snapshot || (!snapshot->lastAppliedKnown && !owed)) {
        result.verdict = CheckVerdict::NothingKnown;
        return result;
    }

    if (snapshot->lastAppliedKnown) {
        stopWatchdogs(ports.target);
        const auto reported = std::make_unique<ProfileConfig>(snapshot->lastApplied);
        const bool read = readMouse(ports, *reported, result.reason);
        startWatchdogs(ports.target);
        if (!read) {
            result.verdict = CheckVerdict::NotVerified;
            return result;
        }
        result.differed =
            readGroupsOf(compareReadBack(snapshot->lastApplied, *reported, ports.mode.bleConnected.load()));
        if (phase == CheckPhase::Verify) {
            result.verdict = result.differed.empty() ? CheckVerdict::Matches : CheckVerdict::NotVerified;
            return result;
        }
        if (result.differed.empty() && !owed) {
            result.verdict = CheckVerdict::Matches;
            return result;
        }
        if (onlyReadOnlyLinks(ports.mode)) {
            result.verdict = CheckVerdict::ReadOnly;
            result.reason = Delivery::CannotWriteSettings;
            return result;
        }
        if (!result.differed.empty())
            result.fullApply = ports.profiles.storeMouseHeld(*snapshot, *reported, result.differed);
    } else if (phase == CheckPhase::Verify) {
        // Nothing to compare with: what reached the mouse is all there is to know.
        result.verdict = CheckVerdict::Matches;
        return result;
    }
    return applied(result, runApplyJob(ports));
}

} // namespace kestrova
