#pragma once
// The main window as a recording message target, for the suites that check what was posted and
// which timers run: thread-safe, in the order of the calls. Given the real window, it passes the
// posts on to it (the timers stay with the test).

#include <cstdint>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "common/message_target.h"

namespace kestrova::test {

struct Posted {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    friend bool operator==(const Posted&, const Posted&) = default;
};

inline void PrintTo(const Posted& p, std::ostream* os)
{
    *os << "post " << p.message << " (" << p.wParam << ", " << p.lParam << ")";
}

// Posted messages in order, and the timers as they are set and killed.
class RecordingTarget final : public MessageTarget {
public:
    RecordingTarget() = default;
    explicit RecordingTarget(MessageTarget& window) : window_(&window) {}

    // From now on a post of message also stands in log() under name.
    void logPosts(unsigned message, std::string name)
    {
        std::lock_guard lock(mutex_);
        postNames_[message] = std::move(name);
    }

    void post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        {
            std::lock_guard lock(mutex_);
            posts_.push_back({message, wParam, lParam});
            if (const auto named = postNames_.find(message); named != postNames_.end())
                log_.push_back(named->second);
        }
        if (window_)
            window_->post(message, wParam, lParam);
    }
    void setTimer(unsigned id, unsigned ms) override
    {
        std::lock_guard lock(mutex_);
        running_[id] = ms;
        log_.push_back("set " + std::to_string(id) + " " + std::to_string(ms));
    }
    void killTimer(unsigned id) override
    {
        std::lock_guard lock(mutex_);
        running_.erase(id);
        log_.push_back("kill " + std::to_string(id));
    }

    std::vector<Posted> posts() const
    {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    // The message numbers posted, in order.
    std::vector<unsigned> postedMessages() const
    {
        std::vector<unsigned> out;
        for (const auto& p : posts())
            out.push_back(p.message);
        return out;
    }
    std::vector<Posted> postsOf(unsigned message) const
    {
        std::vector<Posted> out;
        for (const auto& p : posts())
            if (p.message == message)
                out.push_back(p);
        return out;
    }
    // The period of a running timer, 0 when it is not running.
    unsigned timer(unsigned id) const
    {
        std::lock_guard lock(mutex_);
        const auto it = running_.find(id);
        return it == running_.end() ? 0 : it->second;
    }
    // Timers set ("set 593 200") and killed ("kill 593"), and the posts named by logPosts, in order.
    std::vector<std::string> log() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // Forgets the posts and the log; running timers stay running.
    void clear()
    {
        std::lock_guard lock(mutex_);
        posts_.clear();
        log_.clear();
    }

private:
    MessageTarget* window_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Posted> posts_;
    std::map<unsigned, std::string> postNames_;
    std::map<unsigned, unsigned> running_;
    std::vector<std::string> log_;
};

} // namespace kestrova::test
