/*
 * Takes requests from the queue on a single thread and reports each job's end in up to two places:
 * the reconciler, if one is set, and then the completion filed under the request's ticket.
 * Requests reach the thread through the queue, while completions wait in a list guarded by
 * doneMutex_.
 */
#include "protocol/worker.h"

#include "common/thread_name.h"
#include "protocol/settings_reconciler.h"

namespace kestrova {

// The thread is the last member declared, so the queue, mutex and completion list exist before
// run() uses them.
Worker::Worker(JobPorts ports) : ports_(std::move(ports)), thread_([this] { run(); }) {}

Worker::~Worker() { stop(); }

void Worker::requestJob(WorkerJob job, JobDone done)
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(doneMutex_);
        // Counting starts at 1, which keeps 0 free for requests without a completion. The
        // completion is filed before the post, or the job could end before it can be found.
        ticket = ++nextTicket_;
        done_.emplace_back(ticket, std::move(done));
    }
    queue_.post(JobRequest{.job = job, .ticket = ticket});
}

void Worker::stop()
{
    // After the first join the thread is no longer joinable, so later calls, the destructor's
    // included, return here. A completion must not call stop(), since the thread would be joining
    // itself.
    if (!thread_.joinable())
        return;
    queue_.postStop();
    thread_.join();
}

void Worker::complete(std::uint64_t ticket, const JobOutcome& outcome)
{
    // Moved out under the lock but called after its release, so that a completion may itself
    // request a job, which takes the same mutex.
    JobDone done;
    {
        std::lock_guard lock(doneMutex_);
        for (auto it = done_.begin(); it != done_.end(); ++it) {
            if (it->first == ticket) {
                done = std::move(it->second);
                done_.erase(it);
                break;
            }
        }
    }
    if (done)
        done(outcome);
}

void Worker::run()
{
    nameThisThread("worker");
    for (;;) {
        const std::optional<JobRequest> request = queue_.take();
        if (!request)
            return;
        JobOutcome outcome;
        outcome.job = request->job;
        SettingsReconciler* reconciler = reconciler_.load();
        // Checked before the connection test, so a settings check runs even with nothing
        // connected.
        if (outcome.job == WorkerJob::CheckSettings) {
            const SettingsCheckResult result =
                runSettingsCheck(ports_, request->phase, request->applyOwed);
            outcome.ran = result.verdict != CheckVerdict::NoMouse;
            if (reconciler)
                reconciler->checkEnded(result);
        } else if (anyConnectionUp(ports_.mode)) {
            outcome.ran = true;
            switch (outcome.job) {
            case WorkerJob::Apply:
                outcome.apply = runApplyJob(ports_);
                if (reconciler)
                    reconciler->applyEnded(outcome.apply);
                break;
            case WorkerJob::ReadBack: outcome.readBack = runReadBackJob(ports_); break;
            case WorkerJob::CheckSettings: break;
            }
        } else if (outcome.job == WorkerJob::Apply && reconciler) {
            reconciler->applyDropped();
        }
        if (request->ticket != 0)
            complete(request->ticket, outcome);
    }
}

} // namespace kestrova
