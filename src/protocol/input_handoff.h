#pragma once
// One reader per receiver collection. A listener thread waits in a read of its collection all
// the time, so a transport read of the same collection (the 4 kHz read-back) would race it for
// the reply. Instead the transport asks here: from the moment it sends a query it collects what
// the collection's listener reads, and its reads take from that collection. Status packets still
// go to the listener's decoders.
//
// Collections are matched by path, because a platform may list two collections on one device
// node (two handles, one stream of reports) and two families may open the same collection. Of
// the listeners on one path only the first serves, so a report read on two handles is collected
// once.
//
// Thread-safe: the families call from the UI thread and their listener threads, the transport
// from the worker.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/hid_api.h"

namespace kestrova {

class InputHandoff {
public:
    using Report = std::vector<std::uint8_t>;

    // The families name each handle they open and forget it when they close it.
    void nameHandle(HidHandle handle, const std::string& path);
    void forgetHandle(HidHandle handle);

    // A listener starts or stops reading `handle`.
    void attachListener(HidHandle handle);
    void detachListener(HidHandle handle);
    // Every report a listener read; true when a transport read collected it (the listener then
    // does not decode it).
    bool offer(HidHandle handle, std::span<const std::uint8_t> report);

    // Before a request goes out on `handle`: collect the replies that arrive from now on. False
    // when no listener reads that collection; the transport then reads the handle itself.
    bool expect(HidHandle handle);
    // The next reply collected for `handle`, waiting up to `bound`: its length, or 0 when none
    // came in time. Nothing when `handle` is not being collected for.
    std::optional<int> take(HidHandle handle, std::span<std::uint8_t> buffer, std::chrono::milliseconds bound);
    void endExpecting(HidHandle handle);

private:
    struct Collection {
        std::vector<HidHandle> listeners; // the first one serves
        bool expecting = false;
        HidHandle expectedOn = 0;
        std::deque<Report> replies;
    };
    // Lock held. Nothing for an unnamed handle.
    Collection* collectionOf(HidHandle handle);

    std::mutex mutex_;
    std::condition_variable replyArrived_;
    std::map<HidHandle, std::string> paths_;
    std::map<std::string, Collection> collections_;
};

} // namespace kestrova
