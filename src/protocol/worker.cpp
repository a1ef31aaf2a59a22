#include "protocol/worker.h"

#include "common/thread_name.h"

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
        if (m.message != UM_WORKER_JOB || !anyConnectionUp(ports_.mode))
            continue;
        switch (jobOfParam(m.wParam)) {
        case WorkerJob::Apply: runApplyJob(ports_); break;
        case WorkerJob::ReadBack: runReadBackJob(ports_); break;
        }
    }
}

} // namespace kestrova
