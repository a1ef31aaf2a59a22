#pragma once
// The main window as the rest of the program reaches it: posted messages and timers. Every
// operation may be called from any thread; delivery happens on the UI thread.

#include <cstdint>

namespace kestrova {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual void post(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) = 0;
    // Starts or restarts timer id with the given period.
    virtual void setTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void killTimer(unsigned id) = 0;
};

} // namespace kestrova
