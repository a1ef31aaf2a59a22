#pragma once
// The page's worker thread: runs apply and read-back jobs from its queue, one at a time, in the
// order they were asked for, so that the protocol's pauses never block the UI.

#include <atomic>
#include <cstdint>
#include <thread>

#include "common/messages.h"
#include "protocol/message_queue.h"
#include "protocol/settings_check.h"
#include "protocol/worker_jobs.h"

namespace kestrova {

class SettingsReconciler;

// The lParam of a settings check: its phase, with this bit when an apply is still owed.
inline constexpr std::intptr_t kCheckOwed = 0x100;
constexpr std::intptr_t checkParam(CheckPhase phase, bool owed)
{
    return static_cast<std::intptr_t>(phase) | (owed ? kCheckOwed : 0);
}

class Worker {
public:
    // Starts the thread.
    explicit Worker(JobPorts ports);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Any message; only UM_WORKER_JOB runs a job (the one jobOfParam names). An apply or a
    // read-back runs only while a connection is up: without one the request is dropped. A
    // settings check (lParam: its CheckPhase, plus kCheckOwed) always runs and tells the
    // reconciler its result.
    void post(const QueuedMessage& message);
    void requestJob(WorkerJob job, std::intptr_t lParam = 0) { post({UM_WORKER_JOB, jobParam(job), lParam}); }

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

    JobPorts ports_;
    std::atomic<SettingsReconciler*> reconciler_{nullptr};
    MessageQueue queue_;
    std::thread thread_;
};

} // namespace kestrova
