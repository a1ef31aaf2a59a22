/*
 * Passes one reply at a time from the offering thread to the waiting check through a single slot
 * guarded by mutex_; a round runs expect, offer, take.
 */
#include "protocol/ble_query_replies.h"

#include <utility>

namespace kestrova {

void BleQueryReplies::expect()
{
    std::lock_guard lock(mutex_);
    expecting_ = true;
    late_ = false;
    reply_.reset();
}

bool BleQueryReplies::offer(std::span<const std::uint8_t> reply)
{
    {
        std::lock_guard lock(mutex_);
        if (late_) {
            late_ = false;
            return true;
        }
        if (!expecting_ || reply_)
            return false;
        reply_.emplace(reply.begin(), reply.end());
    }
    arrived_.notify_all();
    return true;
}

std::optional<std::vector<std::uint8_t>> BleQueryReplies::take(std::chrono::milliseconds bound)
{
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, bound, [this] { return reply_.has_value(); });
    expecting_ = false;
    // Read before the exchange empties reply_. After a timeout one later offer is swallowed,
    // unless expect starts a new round first.
    late_ = !reply_;
    return std::exchange(reply_, std::nullopt);
}

} // namespace kestrova
