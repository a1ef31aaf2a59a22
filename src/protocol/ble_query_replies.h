#pragma once
// Over Bluetooth a read-back's answer comes as a notification, on the notification thread. The
// page takes it into the record; a settings check instead must see what the mouse holds without
// touching the record. While a check expects a reply, the page offers each query reply here
// first, and the check takes it.
//
// Thread-safe: the check waits on the worker, the page offers on the notification thread (or,
// with the virtual mouse, on the worker itself, before the check waits).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace kestrova {

class BleQueryReplies {
public:
    // From now on the next query reply is the check's.
    void expect();
    // True when the reply was taken for the check (the page then leaves it alone).
    bool offer(std::span<const std::uint8_t> reply);
    // The reply, waiting up to `bound`; nothing when none came. A reply that comes later is still
    // the check's and is dropped: taken into the record, a late answer of a mouse that lost its
    // settings would overwrite the user's.
    std::optional<std::vector<std::uint8_t>> take(std::chrono::milliseconds bound);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool expecting_ = false;
    bool late_ = false; // the check gave up waiting; the next reply is dropped
    std::optional<std::vector<std::uint8_t>> reply_;
};

} // namespace kestrova
