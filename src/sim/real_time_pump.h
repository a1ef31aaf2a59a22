#pragma once
// Keeps a virtual clock in step with the steady clock, so that the virtual mouse's timed
// behaviour (battery packets, delayed acknowledgements, late answers) happens in real time for
// --simulate. The pump's thread sleeps until the next callback falls due (or an earlier one is
// scheduled) and runs it then; callers that look at the mouse's time bring the clock up to date
// first with catchUp(). The clock is only ever moved up to the real time that has passed since
// the pump started, never beyond.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "sim/virtual_clock.h"

namespace kestrova {

class RealTimePump {
public:
    // Starts at once. Takes the clock's schedule listener.
    explicit RealTimePump(VirtualClock& clock);
    // Stops the thread and waits for it; no callback runs on it afterwards.
    ~RealTimePump();
    RealTimePump(const RealTimePump&) = delete;
    RealTimePump& operator=(const RealTimePump&) = delete;

    // Moves the clock up to now, running what fell due. Any thread.
    void catchUp();

private:
    // Shared with the clock's schedule listener, which may still be running as the pump goes.
    struct Wake {
        std::mutex mutex;
        std::condition_variable changed;
        bool scheduled = false;
        bool stopping = false;
    };

    void run();

    VirtualClock& clock_;
    const std::chrono::steady_clock::time_point realStart_;
    const Milliseconds virtualStart_;
    std::shared_ptr<Wake> wake_;
    std::thread thread_;
};

} // namespace kestrova
