#pragma once
// A message loop without a GUI: posted messages and timers, delivered in order on the thread
// that runs the loop. The command-line tool uses it where the program uses its main window.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "common/message_target.h"

namespace kestrova {

class EventLoop final : public MessageTarget {
public:
    using MessageHandler = std::function<void(const Message& message)>;
    using TimerHandler = std::function<void(TimerId id)>;

    void setHandlers(MessageHandler onMessage, TimerHandler onTimer);

    void post(Message message) override;
    void setTimer(TimerId id, unsigned milliseconds) override;
    void killTimer(TimerId id) override;

    // Runs posted work on the calling thread until done() is true after a delivery, or until
    // the time is up. Returns done()'s last answer.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Runs a function on the loop's thread, in order with the messages.
    void invoke(std::function<void()> work);

    bool timerActive(TimerId id) const;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Timer {
        std::chrono::milliseconds period;
        TimePoint due;
    };

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::map<TimerId, Timer> timers_;
    MessageHandler onMessage_;
    TimerHandler onTimer_;
};

} // namespace kestrova
