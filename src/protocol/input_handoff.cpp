#include "protocol/input_handoff.h"

#include <algorithm>

namespace kestrova {

namespace {

// Status packets carry this report id; they are for the decoders, never a reply.
constexpr std::uint8_t kStatusReportId = 3;
// More replies than one read-back step ever takes; a step that is never read keeps no more.
constexpr std::size_t kReplyLimit = 8;

} // namespace

InputHandoff::Collection* InputHandoff::collectionOf(HidHandle handle)
{
    const auto path = paths_.find(handle);
    if (path == paths_.end())
        return nullptr;
    return &collections_[path->second];
}

void InputHandoff::nameHandle(HidHandle handle, const std::string& path)
{
    std::lock_guard lock(mutex_);
    paths_[handle] = path;
}

void InputHandoff::forgetHandle(HidHandle handle)
{
    detachListener(handle);
    std::lock_guard lock(mutex_);
    paths_.erase(handle);
}

void InputHandoff::attachListener(HidHandle handle)
{
    std::lock_guard lock(mutex_);
    if (Collection* c = collectionOf(handle))
        c->listeners.push_back(handle);
}

void InputHandoff::detachListener(HidHandle handle)
{
    {
        std::lock_guard lock(mutex_);
        if (Collection* c = collectionOf(handle))
            std::erase(c->listeners, handle);
    }
    // A read waiting on a collection nobody listens to any more gives up at once.
    replyArrived_.notify_all();
}

bool InputHandoff::offer(HidHandle handle, std::span<const std::uint8_t> report)
{
    if (report.empty() || report[0] == kStatusReportId)
        return false;
    {
        std::lock_guard lock(mutex_);
        Collection* c = collectionOf(handle);
        if (!c || !c->expecting || c->listeners.empty() || c->listeners.front() != handle)
            return false;
        c->replies.emplace_back(report.begin(), report.end());
        if (c->replies.size() > kReplyLimit)
            c->replies.pop_front();
    }
    replyArrived_.notify_all();
    return true;
}

bool InputHandoff::expect(HidHandle handle)
{
    std::lock_guard lock(mutex_);
    Collection* c = collectionOf(handle);
    if (!c || c->listeners.empty())
        return false;
    c->expecting = true;
    c->expectedOn = handle;
    // What came before the request answers nothing.
    c->replies.clear();
    return true;
}

std::optional<int> InputHandoff::take(HidHandle handle, std::span<std::uint8_t> buffer,
                                      std::chrono::milliseconds bound)
{
    std::unique_lock lock(mutex_);
    Collection* c = collectionOf(handle);
    if (!c || !c->expecting || c->expectedOn != handle)
        return std::nullopt;
    // The collection record stays where it is while the lock is released: map nodes are stable
    // and a record is never erased.
    if (!replyArrived_.wait_for(lock, bound, [c] { return !c->replies.empty() || c->listeners.empty(); }) ||
        c->replies.empty())
        return 0;
    const Report reply = std::move(c->replies.front());
    c->replies.pop_front();
    const std::size_t n = std::min(reply.size(), buffer.size());
    std::copy_n(reply.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void InputHandoff::endExpecting(HidHandle handle)
{
    std::lock_guard lock(mutex_);
    Collection* c = collectionOf(handle);
    if (!c || c->expectedOn != handle)
        return;
    c->expecting = false;
    c->expectedOn = 0;
    c->replies.clear();
}

} // namespace kestrova
