/*
 * Offers the virtual mouse's receivers and its Bluetooth node as HID devices that can be listed,
 * opened, read and written. Each open handle has its own queue: the mouse's reports are copied
 * into the queues of the matching handles, and reads take them out again. Writes and feature
 * reports skip the queues and go to the mouse directly. How a read waits depends on the waiting
 * mode: it moves the virtual clock itself, sleeps in real time, or watches a clock that others
 * move. One mutex guards the handles and settings, and the mouse is not called while it is held.
 */
#include "sim/sim_hid_api.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kestrova {

namespace {

// Like a hidraw node, a handle keeps only so many unread reports; the oldest go first.
constexpr std::size_t kQueueLimit = 64;
constexpr Milliseconds kWaitStep{1};

// A wanted id of 0 matches every id, as in hidapi's own enumeration.
bool matches(std::uint16_t wanted, std::uint16_t id) { return wanted == 0 || wanted == id; }

bool receiver24(Link kind) { return kind == Link::Receiver24; }

} // namespace

SimHidApi::SimHidApi(VirtualMouse& mouse, VirtualClock& clock) : mouse_(mouse), clock_(clock)
{
    mouse_.addObserver(*this);
}

SimHidApi::~SimHidApi() { mouse_.removeObserver(*this); }

int SimHidApi::init() { return 0; }

std::vector<HidDeviceInfo> SimHidApi::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidDeviceInfo> list;
    for (const ReceiverInfo& r : mouse_.receivers()) {
        const std::uint16_t product = receiverProductId(r.kind);
        if (!r.plugged || !matches(vendorId, kSimReceiverVendorId) || !matches(productId, product))
            continue;
        // One receiver gives an entry for each of its collections, all with the same instance key
        // but each with its own path.
        for (const CollectionLayout& c : receiverCollections(r.kind))
            list.push_back(HidDeviceInfo{collectionPath(r.id, c), kSimReceiverVendorId, product, c.usagePage, c.usage,
                                         c.interfaceNumber, r.instanceKey});
    }
    if (mouse_.bluetoothUp() && matches(vendorId, kSimBleVendorId) && matches(productId, kSimBleProductId))
        list.push_back(HidDeviceInfo{bluetoothHidPath(), kSimBleVendorId, kSimBleProductId, 0x0001, 0x0002, -1,
                                     bluetoothAddress()});
    return list;
}

HidHandle SimHidApi::openPath(const std::string& path)
{
    // The mouse is asked before mutex_ is taken. The link and role found here are stored with the
    // handle and later decide which reports it gets and which writes it may make.
    std::optional<std::pair<SimLink, CollectionRole>> found;
    for (const ReceiverInfo& r : mouse_.receivers()) {
        if (!r.plugged)
            continue;
        for (const CollectionLayout& c : receiverCollections(r.kind))
            if (path == collectionPath(r.id, c))
                found.emplace(SimLink{r.kind, r.id}, c.role);
    }
    // The Bluetooth node gets the role Other, so write() and the feature calls, which ask for a
    // receiver's Output collection, refuse its handle.
    if (!found && mouse_.bluetoothUp() && path == bluetoothHidPath())
        found.emplace(SimLink{Link::Bluetooth, -1}, CollectionRole::Other);
    if (!found)
        return 0;
    OpenCollection opened;
    opened.link = found->first;
    opened.role = found->second;
    std::lock_guard lock(mutex_);
    const HidHandle handle = nextHandle_++;
    handles_.emplace(handle, std::move(opened));
    return handle;
}

void SimHidApi::close(HidHandle handle)
{
    Signal waiting;
    {
        std::lock_guard lock(mutex_);
        // Fetched before the erase, after which signalOf() would find nothing. The readers woken
        // below see that the handle is gone and return -1.
        waiting = signalOf(handle);
        handles_.erase(handle);
    }
    if (waiting)
        waiting->notify_all();
}

// The caller must hold mutex_. An unknown handle gives null, which callers check before waiting or
// notifying.
SimHidApi::Signal SimHidApi::signalOf(HidHandle handle) const
{
    const auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : it->second.changed;
}

void SimHidApi::notify(const std::vector<Signal>& waiters)
{
    for (const Signal& waiting : waiters)
        waiting->notify_all();
}

int SimHidApi::setNonblocking(HidHandle handle, bool nonblocking)
{
    std::lock_guard lock(mutex_);
    const auto it = handles_.find(handle);
    if (it == handles_.end())
        return -1;
    it->second.nonblocking = nonblocking;
    return 0;
}

int SimHidApi::take(HidHandle handle, std::span<std::uint8_t> buffer, bool shortRead)
{
    std::lock_guard lock(mutex_);
    return takeLocked(handle, buffer, shortRead);
}

// The caller must hold mutex_. Returns -1 for a closed or unplugged handle, 0 when nothing is
// queued, otherwise the number of bytes copied.
int SimHidApi::takeLocked(HidHandle handle, std::span<std::uint8_t> buffer, bool shortRead)
{
    const auto it = handles_.find(handle);
    if (it == handles_.end() || it->second.gone)
        return -1;
    auto& queue = it->second.queue;
    if (queue.empty())
        return 0;
    std::vector<std::uint8_t> report = std::move(queue.front());
    queue.pop_front();
    // The report has already left the queue, so whatever does not fit is lost. With a 20-byte
    // buffer a 64-byte report gives 20 bytes, or 10 when short reads are on.
    std::size_t n = std::min(report.size(), buffer.size());
    if (shortRead)
        n /= 2;
    std::copy_n(report.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

int SimHidApi::wait(HidHandle handle, std::span<std::uint8_t> buffer, Milliseconds limit)
{
    SimWaiting waiting = SimWaiting::VirtualTime;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock, so a later setWaiting() affects the next read and not one already
        // waiting.
        waiting = waiting_;
    }
    if (waiting == SimWaiting::RealTime)
        return waitRealTime(handle, buffer, limit);
    if (waiting == SimWaiting::SharedClock)
        return waitSharedClock(handle, buffer, limit);
    return waitVirtualTime(handle, buffer, limit);
}

int SimHidApi::waitVirtualTime(HidHandle handle, std::span<std::uint8_t> buffer, Milliseconds limit)
{
    // Each waiting read moves the clock on. When several wait at once (the program's listener
    // threads), a reader that the system has put aside must not have time run on without it:
    // the others would fill its node with battery reports until the oldest unread one, a DPI
    // press perhaps, fell out. So the clock moves only while no other waiting read is behind.
    const auto count = [this, handle](int step) {
        std::lock_guard lock(mutex_);
        // Looked up each time, because another thread may have closed the handle during the wait.
        if (const auto it = handles_.find(handle); it != handles_.end())
            it->second.virtualWaits += step;
    };
    // From here until it returns, this read counts as waiting, which is how readerBehind() on
    // other threads knows of it.
    count(1);
    Milliseconds waited{0};
    for (;;) {
        // The queue is looked at before the time, so a limit of 0 still fetches a queued report. A
        // limit of 3 ms means up to four looks and three steps of the clock.
        const int n = take(handle, buffer, mouse_.shortReads());
        if (n != 0 || waited >= limit) {
            count(-1);
            return n;
        }
        bool behind = false;
        {
            std::lock_guard lock(mutex_);
            behind = readerBehind(handle);
        }
        // Nothing is added to the time waited here, so holding back for another reader does not
        // use up this one's limit.
        if (behind) {
            std::this_thread::yield();
            continue;
        }
        // Called without mutex_, because reports that fall due as time moves on come in through
        // receiverReport(), which takes it.
        clock_.advance(kWaitStep);
        waited += kWaitStep;
    }
}

// The caller must hold mutex_. Another handle is behind when a read waits on it while its queue
// still holds a report. Handles nobody is reading do not count, or one forgotten handle would stop
// the clock for good.
bool SimHidApi::readerBehind(HidHandle handle) const
{
    return std::any_of(handles_.begin(), handles_.end(), [handle](const auto& entry) {
        const OpenCollection& open = entry.second;
        return entry.first != handle && open.virtualWaits > 0 && !open.gone && !open.queue.empty();
    });
}

int SimHidApi::waitRealTime(HidHandle handle, std::span<std::uint8_t> buffer, Milliseconds limit)
{
    // Asked before the lock is taken: the mouse's lock is never taken under this one.
    const bool shortRead = mouse_.shortReads();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    // The wait releases the lock while it sleeps, so reports can come in. After a timeout the
    // queue is still empty and takeLocked() returns 0; an unknown handle skips the wait and gets
    // -1.
    if (const Signal waiting = signalOf(handle))
        waiting->wait_until(lock, deadline, [&] { return waitOver(handle); });
    return takeLocked(handle, buffer, shortRead);
}

// The caller must hold mutex_. A closed or unplugged handle also ends the wait, so that its reader
// gets -1 at once instead of sleeping out its limit.
bool SimHidApi::waitOver(HidHandle handle) const
{
    const auto it = handles_.find(handle);
    return it == handles_.end() || it->second.gone || !it->second.queue.empty();
}

int SimHidApi::waitSharedClock(HidHandle handle, std::span<std::uint8_t> buffer, Milliseconds limit)
{
    // The clock has no way to wake a waiter, so the wait looks at it again every millisecond of
    // real time; only tests wait like this.
    constexpr Milliseconds kLookAgain{1};
    const bool shortRead = mouse_.shortReads();
    // The deadline is on the shared clock, which this read does not move: if nobody advances it,
    // the wait goes on until a report comes or the handle goes.
    const Milliseconds deadline = clock_.now() + limit;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            const Signal waiting = signalOf(handle);
            if (!waiting || waiting->wait_for(lock, kLookAgain, [&] { return waitOver(handle); }))
                return takeLocked(handle, buffer, shortRead);
        }
        // Checked after the queue, so a report already there is returned even when the limit is 0.
        if (clock_.now() >= deadline)
            return 0;
    }
}

int SimHidApi::read(HidHandle handle, std::span<std::uint8_t> buffer)
{
    bool nonblocking = false;
    {
        std::lock_guard lock(mutex_);
        const auto it = handles_.find(handle);
        if (it == handles_.end())
            return -1;
        nonblocking = it->second.nonblocking;
    }
    Milliseconds limit{0};
    // A blocking read is bounded as well: after blockingReadLimit_ without a report it returns 0,
    // so callers must expect 0 here too.
    if (!nonblocking) {
        std::lock_guard lock(mutex_);
        limit = blockingReadLimit_;
    }
    return wait(handle, buffer, limit);
}

int SimHidApi::readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int milliseconds)
{
    Milliseconds limit{milliseconds};
    // A negative time means "block", as in hidapi, and gets the same bound as a blocking read().
    if (milliseconds < 0) {
        std::lock_guard lock(mutex_);
        limit = blockingReadLimit_;
    }
    return wait(handle, buffer, limit);
}

int SimHidApi::readUntilStopped(HidHandle handle, std::span<std::uint8_t> buffer, const std::stop_token& stop,
                                int stopBoundMs)
{
    SimWaiting waiting = SimWaiting::VirtualTime;
    {
        std::lock_guard lock(mutex_);
        waiting = waiting_;
    }
    // The other two modes depend on a clock and not only on a signal, so they use the base class's
    // way of waiting.
    if (waiting != SimWaiting::RealTime)
        return HidApi::readUntilStopped(handle, buffer, stop, stopBoundMs);
    const bool shortRead = mouse_.shortReads();
    std::unique_lock lock(mutex_);
    const Signal arrival = signalOf(handle);
    // The wait is false only when a stop was requested and nothing is ready. A report already
    // queued is still delivered after a stop request, and a closed handle goes on to give -1.
    if (arrival && !arrival->wait(lock, stop, [&] { return waitOver(handle); }))
        return 0;
    return takeLocked(handle, buffer, shortRead);
}

// Gives the link to send on only if the handle is open, its device is still plugged, its role fits
// and its kind passes the test; callers turn nullopt into -1.
std::optional<SimLink> SimHidApi::target(HidHandle handle, CollectionRole role, bool (*kindTest)(Link)) const
{
    std::lock_guard lock(mutex_);
    const auto it = handles_.find(handle);
    if (it == handles_.end() || it->second.gone || it->second.role != role || !kindTest(it->second.link.kind))
        return std::nullopt;
    return it->second.link;
}

int SimHidApi::write(HidHandle handle, std::span<const std::uint8_t> data)
{
    // Only the 4 kHz receivers' output collections take output reports.
    const auto link = target(handle, CollectionRole::Output, is4k);
    if (!link || data.empty())
        return -1;
    return mouse_.deliver(*link, data) ? static_cast<int>(data.size()) : -1;
}

int SimHidApi::sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data)
{
    // Feature reports go through the 2.4 GHz receiver only; the 4 kHz kinds use write() instead.
    const auto link = target(handle, CollectionRole::Output, receiver24);
    if (!link || data.empty())
        return -1;
    return mouse_.deliver(*link, data) ? static_cast<int>(data.size()) : -1;
}

int SimHidApi::getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer)
{
    const auto link = target(handle, CollectionRole::Output, receiver24);
    if (!link || buffer.empty())
        return -1;
    // The first byte of the buffer names the report wanted and is then overwritten by the reply.
    const auto reply = mouse_.featureRead(*link, buffer[0]);
    if (!reply)
        return -1;
    const std::size_t n = std::min(reply->size(), buffer.size());
    std::copy_n(reply->begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void SimHidApi::setBlockingReadLimit(Milliseconds limit)
{
    std::lock_guard lock(mutex_);
    blockingReadLimit_ = limit;
}

void SimHidApi::setWaiting(SimWaiting waiting)
{
    std::lock_guard lock(mutex_);
    waiting_ = waiting;
}

std::size_t SimHidApi::openHandles() const
{
    std::lock_guard lock(mutex_);
    return handles_.size();
}

std::size_t SimHidApi::pendingReports(HidHandle handle) const
{
    std::lock_guard lock(mutex_);
    const auto it = handles_.find(handle);
    return it == handles_.end() ? 0 : it->second.queue.size();
}

void SimHidApi::receiverReport(int receiver, CollectionRole role, const std::vector<std::uint8_t>& report)
{
    std::vector<Signal> woken;
    {
        std::lock_guard lock(mutex_);
        for (auto& [handle, open] : handles_) {
            // Two handles on the same collection each get their own copy, so reading one does not
            // empty the other.
            if (open.gone || open.link.receiver != receiver || !isReceiver(open.link.kind) || open.role != role)
                continue;
            open.queue.push_back(report);
            // The 65th unread report pushes out the oldest, which leaves 64.
            if (open.queue.size() > kQueueLimit)
                open.queue.pop_front();
            woken.push_back(open.changed);
        }
    }
    // Notified after the lock is released, so a woken reader can take it straight away.
    notify(woken);
}

void SimHidApi::receiverPlugged(const ReceiverInfo& receiver, bool plugged)
{
    if (plugged)
        return;
    std::vector<Signal> woken;
    {
        std::lock_guard lock(mutex_);
        for (auto& [handle, open] : handles_)
            if (isReceiver(open.link.kind) && open.link.receiver == receiver.id) {
                // The handle stays in the map, marked as gone, until close(). Plugging the
                // receiver in again does not revive it; the user has to open the path anew.
                open.gone = true;
                // Unread reports are dropped with the receiver, so they no longer show up in
                // pendingReports().
                open.queue.clear();
                woken.push_back(open.changed);
            }
    }
    notify(woken);
}

void SimHidApi::bluetoothPresence(bool up)
{
    // A returning connection leaves old handles as they are: those marked gone stay gone until
    // closed.
    if (up)
        return;
    std::vector<Signal> woken;
    {
        std::lock_guard lock(mutex_);
        for (auto& [handle, open] : handles_)
            if (open.link.kind == Link::Bluetooth) {
                open.gone = true;
                woken.push_back(open.changed);
            }
    }
    notify(woken);
}

} // namespace kestrova
