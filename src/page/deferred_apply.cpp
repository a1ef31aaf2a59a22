#include "page/deferred_apply.h"

#include "common/messages.h"

namespace kestrova {

void requestApply(MessageTarget& target) { target.post(UM_QUEUE_WORKER_JOB, jobParam(WorkerJob::Apply), 0); }

void DeferredApply::restart(unsigned milliseconds)
{
    target_.killTimer(TIMER_DEFERRED_APPLY);
    target_.setTimer(TIMER_DEFERRED_APPLY, milliseconds);
    pending_ = true;
}

bool DeferredApply::onTimer(unsigned id)
{
    if (id != TIMER_DEFERRED_APPLY)
        return false;
    // A timer repeats until killed; one apply per burst.
    target_.killTimer(TIMER_DEFERRED_APPLY);
    pending_ = false;
    requestApply(target_);
    return true;
}

void DeferredApply::flush()
{
    if (pending_)
        onTimer(TIMER_DEFERRED_APPLY);
}

} // namespace kestrova
