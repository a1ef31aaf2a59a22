/*
 * Runs the settings check as a state machine driven by one timer. trigger() starts the settling
 * wait, onTimer() turns an expired wait into a queued check, and checkEnded() uses the verdict to
 * go idle, wait for a retry or wait for a verification. The apply calls only update the owed flag,
 * which the next queued check takes along. State changes happen under the mutex, while the queue
 * and the listener are called after it is released.
 */
#include "protocol/settings_reconciler.h"

#include "common/messages.h"

namespace kestrova {

SettingsReconciler::SettingsReconciler(MessageTarget& target, SettingsCheckListener& listener, QueueCheck queue,
                                       ReconcileTiming timing)
    : target_(target), listener_(listener), queue_(std::move(queue)), timing_(timing)
{
}

void SettingsReconciler::setEnabled(bool on)
{
    std::lock_guard lock(mutex_);
    enabled_ = on;
}

bool SettingsReconciler::enabled() const
{
    std::lock_guard lock(mutex_);
    return enabled_;
}

void SettingsReconciler::startTimer(Milliseconds delay)
{
    // Settling, retrying and verifying share this timer id, so starting one wait replaces
    // whichever was pending.
    target_.killTimer(TimerId::SettingsCheck);
    target_.setTimer(TimerId::SettingsCheck, static_cast<unsigned>(delay.count()));
}

void SettingsReconciler::trigger()
{
    std::lock_guard lock(mutex_);
    // A check under way finishes first; its answer may already be stale, so another follows.
    if (state_ == State::Checking || state_ == State::Verifying) {
        staleAgain_ = true;
        return;
    }
    // Each trigger pushes the check back: a wake-up that brings several events, or a link that
    // flaps, makes one check once it has settled.
    state_ = State::Settling;
    retriesUsed_ = 0;
    startTimer(timing_.settle);
}

bool SettingsReconciler::onTimer(TimerId id)
{
    if (id != TimerId::SettingsCheck)
        return false;
    CheckPhase phase = CheckPhase::Check;
    bool owed = false;
    {
        std::lock_guard lock(mutex_);
        target_.killTimer(id);
        switch (state_) {
        case State::Settling:
        case State::Retrying:
            state_ = State::Checking;
            phase = enabled_ ? CheckPhase::Check : CheckPhase::SendOwed;
            break;
        case State::AwaitingVerify:
            state_ = State::Verifying;
            phase = CheckPhase::Verify;
            break;
        // A tick in a state that waits for no timer is consumed without queuing a second check.
        case State::Idle:
        case State::Checking:
        case State::Verifying: return true;
        }
        // Copied while locked because queue_ runs unlocked; a queue that led straight back into
        // checkEnded() would otherwise block on the mutex.
        owed = owed_;
    }
    queue_(phase, owed);
    return true;
}

bool SettingsReconciler::retryLater()
{
    if (retriesUsed_ >= timing_.retries.size())
        return false;
    state_ = State::Retrying;
    // With the default timing, failures one to three wait 1000, 2000 and 4000 ms, and the fourth
    // returns false. An Applied verdict does not reset the count, so a restore that keeps failing
    // its verification also runs out of tries.
    startTimer(timing_.retries[retriesUsed_++]);
    return true;
}

void SettingsReconciler::checkEnded(const SettingsCheckResult& r)
{
    enum class Tell { Nothing, Verified, Restored, Failed };
    Tell tell = Tell::Nothing;
    {
        std::lock_guard lock(mutex_);
        // Settled before the stale branch returns, so the outcome of a send is kept even when the
        // rest of the result is discarded.
        if (r.verdict == CheckVerdict::Applied)
            owed_ = false;
        else if (r.verdict == CheckVerdict::ApplyFailed)
            owed_ = true;
        if (staleAgain_) {
            staleAgain_ = false;
            // Remembered so that a match in the follow-up check is still reported as a restore.
            if (r.verdict == CheckVerdict::Applied)
                restoredThisRun_ = true;
            state_ = State::Settling;
            retriesUsed_ = 0;
            startTimer(timing_.settle);
            return;
        }
        switch (r.verdict) {
        case CheckVerdict::NoMouse:
        case CheckVerdict::NothingKnown:
            state_ = State::Idle;
            restoredThisRun_ = false;
            break;
        case CheckVerdict::Matches:
            state_ = State::Idle;
            // This phase reads nothing back, so there is no verified state to report.
            if (r.phase == CheckPhase::SendOwed)
                break;
            tell = restoredThisRun_ ? Tell::Restored : Tell::Verified;
            restoredThisRun_ = false;
            failureShown_ = false;
            break;
        case CheckVerdict::Applied:
            if (r.phase == CheckPhase::SendOwed) {
                state_ = State::Idle;
                break;
            }
            restoredThisRun_ = true;
            state_ = State::AwaitingVerify;
            startTimer(timing_.verifyAfter);
            break;
        case CheckVerdict::NotVerified:
        case CheckVerdict::ApplyFailed:
            if (retryLater())
                break;
            [[fallthrough]];
        // Reached directly, a read-only link gets no retry, since trying again over it could not
        // write either.
        case CheckVerdict::ReadOnly:
            state_ = State::Idle;
            restoredThisRun_ = false;
            if (!failureShown_) {
                failureShown_ = true;
                tell = Tell::Failed;
            }
            break;
        }
    }
    // The fallback is never shown: a check without a link ends as NoMouse, which tells the
    // listener nothing.
    const Link link = r.link.value_or(Link::Receiver24);
    switch (tell) {
    case Tell::Nothing: break;
    case Tell::Verified: listener_.settingsVerified(link); break;
    case Tell::Restored:
        listener_.settingsVerified(link);
        listener_.settingsRestored(link);
        break;
    case Tell::Failed: listener_.restoreFailed(r.reason); break;
    }
}

void SettingsReconciler::applyEnded(const ApplyResult& result)
{
    std::lock_guard lock(mutex_);
    owed_ = !reachedAllItCan(result);
}

void SettingsReconciler::applyDropped()
{
    std::lock_guard lock(mutex_);
    owed_ = true;
}

bool SettingsReconciler::applyOwed() const
{
    std::lock_guard lock(mutex_);
    return owed_;
}

} // namespace kestrova
