#pragma once
// The page's worker thread: runs apply and read-back jobs from its queue, one at a time, in the
// order they were asked for, so that the protocol's pauses never block the UI.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "common/messages.h"
#include "protocol/job_results.h"
#include "protocol/message_queue.h"
#include "protocol/settings_check.h"
#include "protocol/worker_jobs.h"

namespace kestrova {

class SettingsReconciler;

// One request in the worker's queue.
struct JobRequest {
    WorkerJob job = WorkerJob::Apply;
    // A settings check's phase, and whether an apply is still owed.
    CheckPhase phase = CheckPhase::Check;
    bool applyOwed = false;
    std::uint64_t ticket = 0; // whose completion to call when it has ended; 0: nobody waits
};

// What one job did, for whoever asked for it with a completion. ran is false when no connection
// was up as the job's turn came (the job was dropped, nothing was sent or read).
struct JobOutcome {
    WorkerJob job = WorkerJob::Apply;
    bool ran = false;
    ApplyResult apply;
    ReadBackResult readBack;
};
using JobDone = std::function<void(const JobOutcome&)>;

class Worker {
public:
    // Starts the thread.
    explicit Worker(JobPorts ports);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // An apply or a read-back runs only while a connection is up: without one the request is
    // dropped.
    void requestJob(WorkerJob job) { queue_.post(JobRequest{.job = job}); }
    // The same job in the same queue, and done is called on the worker thread when it has ended
    // (or was dropped). A job asked for after stop() is dropped without a call.
    void requestJob(WorkerJob job, JobDone done);

    // A settings check always runs and tells the reconciler its result.
    void requestCheck(CheckPhase phase, bool applyOwed)
    {
        queue_.post(JobRequest{.job = WorkerJob::CheckSettings, .phase = phase, .applyOwed = applyOwed});
    }

    // Told every apply's outcome, every apply dropped for want of a connection, and every
    // settings check's result. Set before the first job; it must outlive the worker's jobs.
    void setSettingsCheck(SettingsReconciler* reconciler) { reconciler_.store(reconciler); }

    // Asks the thread to stop and waits for the thread: the running job and those queued before it finish
    // first. Safe to call more than once.
    void stop();
    // True once stop() has been called, also while it still waits for the jobs.
    bool stopRequested() const { return queue_.stopRequested(); }

    // Returns once every job asked for so far has ended.
    void waitUntilIdle() { queue_.waitUntilIdle(); }

private:
    void run();
    void complete(std::uint64_t ticket, const JobOutcome& outcome);

    JobPorts ports_;
    std::atomic<SettingsReconciler*> reconciler_{nullptr};
    MessageQueue<JobRequest> queue_;
    // Completions by ticket.
    std::mutex doneMutex_;
    std::deque<std::pair<std::uint64_t, JobDone>> done_;
    std::uint64_t nextTicket_ = 0;
    std::thread thread_;
};

} // namespace kestrova
