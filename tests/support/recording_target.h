#pragma once
// The main window as a recording message target, on a virtual clock: what was posted (in order,
// with the time of the post), the posts not yet delivered, and timers that fall due on the clock
// and repeat until killed. Thread-safe. Given the real window, it also passes the posts on to it
// (the timers stay with the test).

#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "common/message_target.h"
#include "sim/virtual_clock.h"

namespace kestrova::test {

class RecordingTarget final : public MessageTarget {
public:
    // On a virtual clock of its own, which runUntil() moves.
    RecordingTarget() = default;
    explicit RecordingTarget(VirtualClock& clock) : clock_(&clock) {}
    explicit RecordingTarget(MessageTarget& window) : window_(&window) {}

    void post(Message message) override
    {
        {
            std::lock_guard lock(mutex_);
            posts_.push_back({message, clock_->now()});
            undelivered_.push_back(message);
            if (const auto named = postNames_.find(message.index()); named != postNames_.end())
                log_.push_back(named->second);
        }
        if (window_)
            window_->post(std::move(message));
    }
    void setTimer(TimerId id, unsigned ms) override
    {
        const Milliseconds period{ms};
        const Milliseconds now = clock_->now();
        std::lock_guard lock(mutex_);
        timers_[id] = Timer{now + period, period};
        log_.push_back("set " + std::string(timerName(id)) + " " + std::to_string(ms));
    }
    void killTimer(TimerId id) override
    {
        std::lock_guard lock(mutex_);
        timers_.erase(id);
        log_.push_back("kill " + std::string(timerName(id)));
    }

    // ---- posts

    std::vector<Message> posts() const
    {
        std::lock_guard lock(mutex_);
        std::vector<Message> out;
        for (const Posted& p : posts_)
            out.push_back(p.message);
        return out;
    }
    // The kinds posted, in order ("DeviceTabsUpdate").
    std::vector<std::string> postNames() const
    {
        std::vector<std::string> out;
        for (const Message& m : posts())
            out.emplace_back(messageName(m));
        return out;
    }
    template <class Kind>
    std::vector<Kind> postsOf() const
    {
        std::vector<Kind> out;
        for (const Message& m : posts())
            if (const Kind* k = std::get_if<Kind>(&m))
                out.push_back(*k);
        return out;
    }
    // When each post of a kind was made, on the clock.
    template <class Kind>
    std::vector<Milliseconds> postTimes() const
    {
        std::lock_guard lock(mutex_);
        std::vector<Milliseconds> out;
        for (const Posted& p : posts_)
            if (std::holds_alternative<Kind>(p.message))
                out.push_back(p.at);
        return out;
    }
    // The oldest post not yet taken, for a test that plays the window's part.
    std::optional<Message> takeMessage()
    {
        std::lock_guard lock(mutex_);
        if (undelivered_.empty())
            return std::nullopt;
        Message m = std::move(undelivered_.front());
        undelivered_.erase(undelivered_.begin());
        return m;
    }
    // From now on a post of this kind also stands in log() under name.
    template <class Kind>
    void logPosts(std::string name)
    {
        std::lock_guard lock(mutex_);
        postNames_[Message{Kind{}}.index()] = std::move(name);
    }

    // ---- timers

    bool running(TimerId id) const
    {
        std::lock_guard lock(mutex_);
        return timers_.count(id) != 0;
    }
    // The period of a running timer, 0 when it is not running.
    unsigned period(TimerId id) const
    {
        std::lock_guard lock(mutex_);
        const auto it = timers_.find(id);
        return it == timers_.end() ? 0 : static_cast<unsigned>(it->second.period.count());
    }
    // The earliest timer due by the clock's now, re-armed for its next period.
    std::optional<TimerId> takeDueTimer()
    {
        const Milliseconds now = clock_->now();
        std::lock_guard lock(mutex_);
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= now && (next == timers_.end() || it->second.due < next->second.due))
                next = it;
        if (next == timers_.end())
            return std::nullopt;
        next->second.due += next->second.period;
        return next->first;
    }
    // Moves the clock on to `to`; every timer that falls due on the way fires through onTimer, in
    // time order, with the clock at its due time.
    template <class OnTimer>
    void runUntil(Milliseconds to, OnTimer&& onTimer)
    {
        for (;;) {
            std::optional<Milliseconds> due = nextDue();
            if (!due || *due > to)
                break;
            if (*due > clock_->now())
                clock_->advance(*due - clock_->now());
            if (const std::optional<TimerId> id = takeDueTimer())
                onTimer(*id);
        }
        if (to > clock_->now())
            clock_->advance(to - clock_->now());
    }
    VirtualClock& clock() { return *clock_; }

    // Timers set ("set DeferredApply 200") and killed ("kill DeferredApply"), and the posts named
    // by logPosts, in order.
    std::vector<std::string> log() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }
    std::vector<std::string> logStarting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : log())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // Forgets the posts and the log; running timers stay running.
    void clear()
    {
        std::lock_guard lock(mutex_);
        posts_.clear();
        undelivered_.clear();
        log_.clear();
    }

private:
    struct Posted {
        Message message;
        Milliseconds at;
    };
    struct Timer {
        Milliseconds due;
        Milliseconds period;
    };

    std::optional<Milliseconds> nextDue() const
    {
        std::lock_guard lock(mutex_);
        std::optional<Milliseconds> earliest;
        for (const auto& [id, timer] : timers_)
            if (!earliest || timer.due < *earliest)
                earliest = timer.due;
        return earliest;
    }

    VirtualClock ownClock_;
    VirtualClock* clock_ = &ownClock_;
    MessageTarget* window_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Posted> posts_;
    std::vector<Message> undelivered_;
    std::map<std::size_t, std::string> postNames_;
    std::map<TimerId, Timer> timers_;
    std::vector<std::string> log_;
};

} // namespace kestrova::test

namespace kestrova {
// For gtest's messages.
inline void PrintTo(const Message& m, std::ostream* os) { *os << messageName(m); }
inline std::ostream& operator<<(std::ostream& os, TimerId id) { return os << timerName(id); }
} // namespace kestrova
