#pragma once
// Keeps the mouse holding the settings it was given. Every trigger (the mouse connected or back
// after a gap, a receiver or the cable plugged in, the computer awake, the Bluetooth link back)
// marks the mouse stale; once the triggers have settled a check runs on the worker (read back,
// compare, restore what differs) and, when something was sent, a second read-back a few seconds
// later verifies it. A check or restore that fails is tried again after 1, 2 and 4 s, then left
// until the next trigger. Only a read-back that matches ends the work: a restore is never skipped
// because the settings were "already sent".
//
// What the user sees comes through the listener: nothing while the mouse held its settings, one
// "restored" when something had to be sent, and one failure per run of failures.
//
// Threads: triggers and the apply results may come from any thread, the timer on the UI thread,
// the check results on the worker. One mutex guards the state; it is never held while the
// listener or the job queue is called.

#include <array>
#include <functional>
#include <mutex>
#include <optional>

#include "common/clock.h"
#include "common/message_target.h"
#include "protocol/job_results.h"
#include "protocol/page_view.h"
#include "protocol/settings_check.h"

namespace kestrova {

struct ReconcileTiming {
    Milliseconds settle{1000};
    Milliseconds verifyAfter{3000};
    std::array<Milliseconds, 3> retries{Milliseconds{1000}, Milliseconds{2000}, Milliseconds{4000}};
};

class SettingsCheckListener {
public:
    virtual ~SettingsCheckListener() = default;
    // The mouse was read back and holds its settings (restored or not).
    virtual void settingsVerified(Link link) = 0;
    virtual void settingsRestored(Link link) = 0;
    // reason: why the restore did not reach the mouse; nothing when the mouse did not answer
    // the read-back in full.
    virtual void restoreFailed(std::optional<Delivery> reason) = 0;
};

class SettingsReconciler {
public:
    using QueueCheck = std::function<void(CheckPhase phase, bool owed)>;

    // queue hands a check to the worker, which calls checkEnded() with its result.
    SettingsReconciler(MessageTarget& target, SettingsCheckListener& listener, QueueCheck queue,
                       ReconcileTiming timing = {});

    // Off: triggers only send what an apply still owes, without reading back.
    void setEnabled(bool on);
    bool enabled() const;

    // Any thread.
    void trigger();
    // UI thread: TimerId::SettingsCheck; false for any other id.
    bool onTimer(TimerId id);
    // The worker.
    void checkEnded(const SettingsCheckResult& result);

    // Every apply's outcome, and an apply asked for while no connection was up (the worker
    // dropped it): while the last of them did not reach the mouse (but for what the connection
    // cannot carry), the next check sends it.
    void applyEnded(const ApplyResult& result);
    void applyDropped();
    bool applyOwed() const;

private:
    enum class State { Idle, Settling, Checking, AwaitingVerify, Verifying, Retrying };

    // Mutex held.
    void startTimer(Milliseconds delay);
    // Mutex held; true when another try is set, false when the tries are used up.
    bool retryLater();

    MessageTarget& target_;
    SettingsCheckListener& listener_;
    QueueCheck queue_;
    ReconcileTiming timing_;

    mutable std::mutex mutex_;
    bool enabled_ = true;
    State state_ = State::Idle;
    bool staleAgain_ = false;  // a trigger came while a check ran
    std::size_t retriesUsed_ = 0;
    bool restoredThisRun_ = false; // something was sent since the last trigger settled
    bool failureShown_ = false;    // a failure notice stands until the next success
    bool owed_ = false;
};

} // namespace kestrova
