#pragma once
// An eventfd that wakes a thread waiting in poll(), so that a monitor thread can be told to stop
// or to look at new work without a timeout.

namespace kestrova {

class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    void signal();
    // Takes back every signal given so far.
    void clear();

private:
    int fd_ = -1;
};

} // namespace kestrova
