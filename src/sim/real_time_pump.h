#pragma once
// Keeps a virtual clock in step with the steady clock, so that the virtual mouse's timed
// behaviour (battery packets, delayed acknowledgements, late answers) happens in real time for
// --simulate. The clock's callbacks run on the pump's thread. The pump only ever moves the clock
// up to the real time that has passed since it started, never beyond.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sim/virtual_clock.h"

namespace kestrova {

class RealTimePump {
public:
    // Starts at once. `step`: how often the clock is brought up to date.
    explicit RealTimePump(VirtualClock& clock, Milliseconds step = Milliseconds{1});
    // Stops the thread and waits for it; no callback runs on it afterwards.
    ~RealTimePump();
    RealTimePump(const RealTimePump&) = delete;
    RealTimePump& operator=(const RealTimePump&) = delete;

private:
    void run();

    VirtualClock& clock_;
    const Milliseconds step_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    std::thread thread_; // last: starts once everything it uses is built
};

} // namespace kestrova
