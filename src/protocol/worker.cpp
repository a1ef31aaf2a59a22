#include "protocol/worker.h"

#include "common/thread_name.h"
#include "protocol/settings_reconciler.h"

namespace kestrova {

Worker::Worker(JobPorts ports) : ports_(std::move(ports)), thread_([this] { run(); }) {}

Worker::~Worker() { stop(); }

void Worker::post(const QueuedMessage& message) { queue_.post(message); }

void Worker::requestJob(WorkerJob job, JobDone done)
{
    std::intptr_t ticket = 0;
    {
        std::lock_guard lock(doneMutex_);
        ticket = ++nextTicket_;
        done_.emplace_back(ticket, std::move(done));
    }
    post({UM_WORKER_JOB, jobParam(job), ticket});
}

void Worker::stop()
{
    if (!thread_.joinable())
        return;
    queue_.post({WM_QUIT, 0, 0});
    thread_.join();
}

void Worker::complete(std::intptr_t ticket, const JobOutcome& outcome)
{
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
        const QueuedMessage m = queue_.take();
        if (m.message == WM_QUIT)
            return;
        if (m.message != UM_WORKER_JOB)
            continue;
        JobOutcome outcome;
        outcome.job = jobOfParam(m.wParam);
        SettingsReconciler* reconciler = reconciler_.load();
        if (outcome.job == WorkerJob::CheckSettings) {
            const SettingsCheckResult result =
                runSettingsCheck(ports_, checkPhaseOf(m.wParam), (m.wParam & kCheckOwed) != 0);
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
        if (m.lParam > 0)
            complete(m.lParam, outcome);
    }
}

} // namespace kestrova
