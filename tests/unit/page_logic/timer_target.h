#pragma once
// The main window as the page logic sees it, on a virtual clock: posted messages with the time
// they were posted, and timers that fire (and repeat, until killed) as the clock is moved on.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/message_target.h"

namespace kestrova::test {

class TimerTarget final : public MessageTarget {
public:
    struct Posted {
        unsigned message = 0;
        std::uintptr_t wParam = 0;
        std::intptr_t lParam = 0;
        long long atMs = 0;
    };

    void post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        posts.push_back({message, wParam, lParam, nowMs});
    }
    void setTimer(unsigned id, unsigned ms) override
    {
        timers[id] = Timer{ms, nowMs + ms};
        log.push_back("set " + std::to_string(id) + " " + std::to_string(ms));
    }
    void killTimer(unsigned id) override
    {
        timers.erase(id);
        log.push_back("kill " + std::to_string(id));
    }

    // Moves the clock to toMs; every timer that falls due on the way fires through onTimer, in
    // time order, with the clock at its due time.
    void runUntil(long long toMs, const std::function<void(unsigned)>& onTimer)
    {
        for (;;) {
            auto next = timers.end();
            for (auto it = timers.begin(); it != timers.end(); ++it)
                if (it->second.dueMs <= toMs && (next == timers.end() || it->second.dueMs < next->second.dueMs))
                    next = it;
            if (next == timers.end())
                break;
            nowMs = next->second.dueMs;
            next->second.dueMs += next->second.periodMs;
            onTimer(next->first);
        }
        nowMs = toMs;
    }

    bool running(unsigned id) const { return timers.count(id) != 0; }

    std::vector<long long> postTimes(unsigned message) const
    {
        std::vector<long long> out;
        for (const Posted& p : posts)
            if (p.message == message)
                out.push_back(p.atMs);
        return out;
    }

    struct Timer {
        unsigned periodMs = 0;
        long long dueMs = 0;
    };

    long long nowMs = 0;
    std::vector<Posted> posts;
    std::map<unsigned, Timer> timers;
    std::vector<std::string> log;
};

} // namespace kestrova::test
