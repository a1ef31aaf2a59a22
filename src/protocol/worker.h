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

// The wParam of a settings check: jobParam(CheckSettings), its phase in the byte above, and
// this bit when an apply is still owed.
inline constexpr std::uintptr_t kCheckOwed = 0x10000;
constexpr std::uintptr_t checkParam(CheckPhase phase, bool owed)
{
    return jobParam(WorkerJob::CheckSettings) | static_cast<std::uintptr_t>(phase) << 8 | (owed ? kCheckOwed : 0);
}
constexpr CheckPhase checkPhaseOf(std::uintptr_t wParam) { return static_cast<CheckPhase>((wParam >> 8) & 0xFF); }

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

    // Any message; only UM_WORKER_JOB runs a job (the one jobOfParam names). An apply or a
    // read-back runs only while a connection is up: without one the request is dropped. A
    // settings check (wParam: checkParam) always runs and tells the reconciler its result.
    void post(const QueuedMessage& message);
    // A request's lParam carries nothing for the job; the worker keeps lParam for its tickets.
    void requestJob(WorkerJob job, std::intptr_t /*lParam*/ = 0) { post({UM_WORKER_JOB, jobParam(job), 0}); }
    // The same job in the same queue, and done is called on the worker thread when it has ended
    // (or was dropped). A job asked for after stop() is dropped without a call.
    void requestJob(WorkerJob job, JobDone done);

    // Told every apply's outcome, every apply dropped for want of a connection, and every
    // settings check's result. Set before the first job; it must outlive the worker's jobs.
    void setSettingsCheck(SettingsReconciler* reconciler) { reconciler_.store(reconciler); }

    // Posts WM_QUIT and waits for the thread: the running job and those queued before it finish
    // first. Safe to call more than once.
    void stop();

    // Returns once every job asked for so far has ended.
    void waitUntilIdle() { queue_.waitUntilIdle(); }

private:
    void run();
    void complete(std::intptr_t ticket, const JobOutcome& outcome);

    JobPorts ports_;
    std::atomic<SettingsReconciler*> reconciler_{nullptr};
    MessageQueue queue_;
    // Completions by ticket; a job's ticket travels in its lParam (0: nobody waits).
    std::mutex doneMutex_;
    std::deque<std::pair<std::intptr_t, JobDone>> done_;
    std::intptr_t nextTicket_ = 0;
    std::thread thread_;
};

} // namespace kestrova
