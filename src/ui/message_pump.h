#pragma once
// Private messages, tasks and timers delivered on the UI thread, without a window: what
// a window uses for its own messages, and what the program's runtime is reached through while it
// has no window at all. Posting and setting timers are safe from any thread; delivery happens on
// the UI thread in the order of posting.

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "common/message_target.h"

namespace kestrova::ui {

class MessagePump final : public MessageTarget {
public:
    struct Handlers {
        std::function<void(const Message& message)> message;
        std::function<void(TimerId id)> timer;
    };

    // Built on the UI thread.
    explicit MessagePump(Handlers handlers);
    ~MessagePump() override;
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    void post(Message message) override;
    // Starts or restarts timer id; it keeps running until killed.
    void setTimer(TimerId id, unsigned milliseconds) override;
    void killTimer(TimerId id) override;
    // Runs task on the UI thread, after everything posted before it.
    void postTask(std::function<void()> task);

    // From now on nothing posted is handled and every timer is stopped (a closed window); posts
    // are still accepted and dropped.
    void stop();
    bool stopped() const { return stopped_; }

private:
    class Mailbox;

    void startTimer(TimerId id, unsigned milliseconds);
    void stopTimer(TimerId id);
    void fire(int qtTimerId);
    bool onUiThread() const { return std::this_thread::get_id() == uiThread_; }

    Handlers handlers_;
    std::unique_ptr<Mailbox> mailbox_;
    std::thread::id uiThread_;
    std::mutex postMutex_;
    QObject* postTarget_ = nullptr; // guarded by postMutex_; null once the pump goes
    std::map<TimerId, int> timers_; // our id to Qt's; UI thread
    bool stopped_ = false;            // UI thread
};

} // namespace kestrova::ui
