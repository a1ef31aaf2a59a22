#include "protocol/worker.h"

#include "common/thread_name.h"
#include "protocol/settings_reconciler.h"

namespace kestrova {

Worker::Worker(JobPorts ports) : ports_(std::move(ports)), thread_([this] { run(); }) {}

Worker::~Worker() { stop(); }

void Worker::post(const QueuedMessage& message) { queue_.post(message); }

void Worker::stop()
{
    if (!thread_.joinable())
        return;
    queue_.post({WM_QUIT, 0, 0});
    thread_.join();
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
        SettingsReconciler* reconciler = reconciler_.load();
        const WorkerJob job = jobOfParam(m.wParam);
        if (job == WorkerJob::CheckSettings) {
            const auto phase = static_cast<CheckPhase>(m.lParam & ~kCheckOwed);
            const SettingsCheckResult result = runSettingsCheck(ports_, phase, (m.lParam & kCheckOwed) != 0);
            if (reconciler)
                reconciler->checkEnded(result);
            continue;
        }
        if (!anyConnectionUp(ports_.mode)) {
            if (job == WorkerJob::Apply && reconciler)
                reconciler->applyDropped();
            continue;
        }
        switch (job) {
        case WorkerJob::Apply: {
            const ApplyResult result = runApplyJob(ports_);
            if (reconciler)
                reconciler->applyEnded(result);
            break;
        }
        case WorkerJob::ReadBack: runReadBackJob(ports_); break;
        case WorkerJob::CheckSettings: break;
        }
    }
}

} // namespace kestrova
