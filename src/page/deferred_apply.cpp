/*
 * Posts apply requests, at once or after a timer that restart pushes back; pending_ records
 * whether that timer still has a request to make.
 */
#include "page/deferred_apply.h"

#include "common/messages.h"

namespace kestrova {

void requestApply(MessageTarget& target) { target.post(message::QueueWorkerJob{WorkerJob::Apply}); }

void DeferredApply::restart(unsigned milliseconds)
{
    target_.killTimer(TimerId::DeferredApply);
    target_.setTimer(TimerId::DeferredApply, milliseconds);
    pending_ = true;
}

bool DeferredApply::onTimer(TimerId id)
{
    if (id != TimerId::DeferredApply)
        return false;
    // A timer repeats until killed; one apply per burst.
    target_.killTimer(TimerId::DeferredApply);
    pending_ = false;
    requestApply(target_);
    return true;
}

void DeferredApply::flush()
{
    // Goes through onTimer so the timer is killed too; with nothing pending no apply is posted.
    if (pending_)
        onTimer(TimerId::DeferredApply);
}

} // namespace kestrova
