#pragma once
// Lines of what fakes were asked to do, in order, from any thread.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace kestrova::test {

class EventLog {
public:
    void add(std::string event)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool has(const std::string& event) const
    {
        const auto e = events();
        return std::find(e.begin(), e.end(), event) != e.end();
    }
    // The lines that begin with prefix, in order.
    std::vector<std::string> starting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& e : events())
            if (e.starts_with(prefix))
                out.push_back(e);
        return out;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

} // namespace kestrova::test
