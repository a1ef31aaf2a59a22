#pragma once
// The main window as the rest of the program reaches it: posted messages and timers. Every
// operation may be called from any thread; delivery happens on the UI thread, in the order of
// the posts.

#include "common/messages.h"

namespace kestrova {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual void post(Message message) = 0;
    // Starts or restarts the timer with the given period.
    virtual void setTimer(TimerId id, unsigned milliseconds) = 0;
    virtual void killTimer(TimerId id) = 0;
};

// Posts what the cable module's monitor reported as the message it is.
inline void postCableEvent(MessageTarget& target, const CableEvent& event)
{
    std::visit([&target](const auto& e) { target.post(e); }, event);
}

} // namespace kestrova
