#pragma once
// The page's worker thread: runs apply and read-back jobs from its queue, one at a time, in the
// order they were asked for, so that the protocol's pauses never block the UI.

#include <cstdint>
#include <thread>

#include "common/messages.h"
#include "protocol/message_queue.h"
#include "protocol/worker_jobs.h"

namespace kestrova {

class Worker {
public:
    // Starts the thread.
    explicit Worker(JobPorts ports);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Any message; only UM_WORKER_JOB runs a job (the one jobOfParam names), and only while a
    // connection is up: without one the request is dropped.
    void post(const QueuedMessage& message);
    void requestJob(WorkerJob job, std::intptr_t lParam = 0) { post({UM_WORKER_JOB, jobParam(job), lParam}); }

    // Posts WM_QUIT and waits for the thread: the running job and those queued before it finish
    // first. Safe to call more than once.
    void stop();

    // Returns once every job asked for so far has ended.
    void waitUntilIdle() { queue_.waitUntilIdle(); }

private:
    void run();

    JobPorts ports_;
    MessageQueue queue_;
    std::thread thread_;
};

} // namespace kestrova
