#pragma once
// The page's apply request and its deferred form. A request is message::QueueWorkerJob to the
// program's runtime, which hands it to the worker. The deferred apply restarts
// TimerId::DeferredApply on every change, so a burst of changes within the delay gives one apply,
// the delay after the last of them.

#include "common/message_target.h"

namespace kestrova {

// Posts the apply request.
void requestApply(MessageTarget& target);

class DeferredApply {
public:
    explicit DeferredApply(MessageTarget& target) : target_(target) {}

    // Kills the timer and sets it again, so that a later change pushes the apply back.
    void restart(unsigned milliseconds);

    // The main window's timer handling: for TimerId::DeferredApply the timer is killed and the
    // apply requested; false for any other id.
    bool onTimer(TimerId id);
    // The apply still waiting for its timer is requested now, and the timer killed (the page
    // that set it is going).
    void flush();

private:
    MessageTarget& target_;
    bool pending_ = false;
};

} // namespace kestrova
