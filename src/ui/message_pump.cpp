/*
 * Carries messages, tasks and timers to the UI thread through a hidden QObject, the mailbox.
 * Messages are wrapped as tasks, tasks as Qt events, and the mailbox runs them when the event loop
 * delivers them. Timer calls act at once on the UI thread and are posted as tasks from any other,
 * so timers_ and stopped_ need no lock; only postTarget_ is shared and guarded.
 */
#include "ui/message_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

namespace kestrova::ui {

namespace {

constexpr auto kTaskEvent = static_cast<QEvent::Type>(QEvent::User + 0x4B);

class TaskEvent : public QEvent {
public:
    explicit TaskEvent(std::function<void()> task) : QEvent(kTaskEvent), task_(std::move(task)) {}
    void run() const { task_(); }

private:
    std::function<void()> task_;
};

} // namespace

// Lives as long as the pump, so that posts made before its owner is ready or after it stopped
// land somewhere harmless; Qt drops the events still queued for it when it goes.
class MessagePump::Mailbox : public QObject {
public:
    explicit Mailbox(MessagePump& pump) : pump_(pump) {}

    bool event(QEvent* event) override
    {
        // Timer events take this way too: QObject::event() passes them to timerEvent().
        if (event->type() != kTaskEvent)
            return QObject::event(event);
        static_cast<TaskEvent*>(event)->run();
        return true;
    }

protected:
    void timerEvent(QTimerEvent* event) override { pump_.fire(event->timerId()); }

private:
    MessagePump& pump_;
};

MessagePump::MessagePump(Handlers handlers)
    : handlers_(std::move(handlers)), mailbox_(std::make_unique<Mailbox>(*this)), uiThread_(std::this_thread::get_id())
{
    // The mailbox belongs to the thread that constructs it, and Qt delivers its events and timers
    // there.
    postTarget_ = mailbox_.get();
}

MessagePump::~MessagePump()
{
    // Waits for a post in progress, so that the mailbox is not destroyed while an event is being
    // queued for it.
    std::lock_guard lock(postMutex_);
    postTarget_ = nullptr;
}

void MessagePump::post(Message message)
{
    postTask([this, message = std::move(message)] {
        // Tested on delivery, so messages queued before stop() are dropped as well.
        if (!stopped_ && handlers_.message)
            handlers_.message(message);
    });
}

void MessagePump::postTask(std::function<void()> task)
{
    auto event = std::make_unique<TaskEvent>(std::move(task));
    // Held across both the test and postEvent(), so the target cannot go in between. Without a
    // target the unique_ptr deletes the event and its task.
    std::lock_guard lock(postMutex_);
    if (postTarget_)
        QCoreApplication::postEvent(postTarget_, event.release()); // Qt owns posted events
}

void MessagePump::setTimer(TimerId id, unsigned milliseconds)
{
    if (onUiThread())
        startTimer(id, milliseconds);
    else
        postTask([this, id, milliseconds] { startTimer(id, milliseconds); });
}

void MessagePump::killTimer(TimerId id)
{
    if (onUiThread())
        stopTimer(id);
    else
        postTask([this, id] { stopTimer(id); });
}

void MessagePump::stop()
{
    stopped_ = true;
    for (const auto& [id, qtId] : timers_)
        mailbox_->killTimer(qtId);
    timers_.clear();
}

void MessagePump::startTimer(TimerId id, unsigned milliseconds)
{
    if (stopped_)
        return;
    stopTimer(id);
    // Without the cap a large value would turn negative: 3000000000 becomes 2147483647.
    const int qtId = mailbox_->startTimer(static_cast<int>(std::min<unsigned>(milliseconds, INT_MAX)));
    // Qt returns 0 when it could not start a timer; id then stays out of the map.
    if (qtId != 0)
        timers_[id] = qtId;
}

void MessagePump::stopTimer(TimerId id)
{
    if (const auto found = timers_.find(id); found != timers_.end()) {
        mailbox_->killTimer(found->second);
        timers_.erase(found);
    }
}

void MessagePump::fire(int qtTimerId)
{
    for (const auto& [id, qtId] : timers_) {
        if (qtId == qtTimerId) {
            // A copy, since killing the timer erases the map entry that id refers to; for the same
            // reason the loop returns without advancing.
            const TimerId fired = id; // the handler may kill or restart it
            if (handlers_.timer)
                handlers_.timer(fired);
            return;
        }
    }
}

} // namespace kestrova::ui
