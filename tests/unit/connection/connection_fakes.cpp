/*
 * Implements the fakes that stand between the connection code and its surroundings: a log of calls
 * as text, a sink that stores what it is told, a HID library fed from queues, and a counter around
 * another HID library. In the scripted library a device's path ties things together: reports are
 * queued by path, and a handle finds its queue through the path it was opened with. Reads that
 * wait are woken by a new report or a close. Since listener threads may call in, the recorded data
 * is guarded by mutexes and the counters are atomic.
 */
#include "connection_fakes.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "support/device_change_text.h"

namespace kestrova::test {

namespace {

// Pads to four lower-case digits, so 5 becomes "0005". Expected lines in the tests must be written
// the same way.
std::string hex4(std::uint16_t v)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(v));
    return text;
}

const char* onOff(bool on) { return on ? "on" : "off"; }

} // namespace

void CallLines::add(std::string line)
{
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

std::vector<std::string> CallLines::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

// Filters the copy that lines() returns. Taking the mutex here as well would deadlock, as lines()
// locks it itself. An empty prefix matches each line.
std::vector<std::string> CallLines::starting(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& l : lines())
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

void CallLines::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// ---- RecordingSink

std::vector<ByteVec> RecordingSink::notifications() const
{
    std::lock_guard lock(mutex_);
    return notifications_;
}

std::vector<ByteVec> RecordingSink::reports4kB() const
{
    std::lock_guard lock(mutex_);
    return reports4kB_;
}

void RecordingSink::decodeStatusWord24(std::uint16_t c, std::uint16_t v)
{
    calls.add("decode24 " + hex4(c) + " " + hex4(v));
}
void RecordingSink::decodeStatusWordBle(std::uint16_t c, std::uint16_t v)
{
    calls.add("decodeBle " + hex4(c) + " " + hex4(v));
}
void RecordingSink::decodeStatusWord4kA(std::uint16_t c, std::uint16_t v)
{
    calls.add("decode4kA " + hex4(c) + " " + hex4(v));
}

// The log has a mutex of its own and is written before this one is taken, so the two are never
// held together.
void RecordingSink::decodeStatusBytes4kB(std::span<const std::uint8_t> report)
{
    calls.add("decode4kB " + std::to_string(report.size()));
    std::lock_guard lock(mutex_);
    reports4kB_.emplace_back(report.begin(), report.end());
}

void RecordingSink::switch24(bool on)
{
    // The flag is set before the line is logged, so a thread that has seen the line finds the flag
    // changed.
    mode_.receiver24Connected = on;
    calls.add(std::string("switch24 ") + onOff(on));
}

void RecordingSink::set4kConnected(Link family, bool on)
{
    // The flag is chosen by the family passed in, but the text knows two cases: anything other
    // than Receiver4kA is logged as B.
    mode_.receiverConnected(family) = on;
    calls.add(std::string("set4k ") + (family == Link::Receiver4kA ? "A " : "B ") + onOff(on));
}

// Unlike the receivers' switches, this one is just logged and leaves the mode as it was.
void RecordingSink::bleSwitch(bool on) { calls.add(std::string("bleSwitch ") + onOff(on)); }

void RecordingSink::bleDeviceChange(const DeviceChange& change)
{
    calls.add("bleDeviceChange " + deviceChangeText(change));
}

void RecordingSink::bleNotification(std::span<const std::uint8_t> value)
{
    calls.add("bleNotification " + std::to_string(value.size()));
    std::lock_guard lock(mutex_);
    notifications_.emplace_back(value.begin(), value.end());
}

// ---- ScriptedHid

void ScriptedHid::addDevice(HidDeviceInfo info)
{
    std::lock_guard lock(mutex_);
    devices_.push_back(std::move(info));
}

void ScriptedHid::clearDevices()
{
    std::lock_guard lock(mutex_);
    devices_.clear();
}

// Affects later opens. A handle that is already open on the path stays usable.
void ScriptedHid::failOpen(const std::string& path)
{
    std::lock_guard lock(mutex_);
    failing_.insert(path);
}

// Reports belong to the path and not to a handle: they can be queued before the path is opened,
// and two handles on one path draw from the same queue.
void ScriptedHid::queueReport(const std::string& path, ByteVec report)
{
    {
        std::lock_guard lock(mutex_);
        queues_[path].push_back(std::move(report));
    }
    changed_.notify_all();
}

std::size_t ScriptedHid::pendingReports(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    const auto it = queues_.find(path);
    return it == queues_.end() ? 0 : it->second.size();
}

HidHandle ScriptedHid::handleOf(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    HidHandle newest = 0;
    // Handles count up and are not reused, so the highest is the newest. With none open on the
    // path the result stays 0.
    for (const auto& [handle, p] : open_)
        if (p == path)
            newest = std::max(newest, handle);
    return newest;
}

bool ScriptedHid::isOpen(HidHandle handle) const
{
    std::lock_guard lock(mutex_);
    return open_.count(handle) != 0;
}

std::size_t ScriptedHid::openCount() const
{
    std::lock_guard lock(mutex_);
    return open_.size();
}

std::size_t ScriptedHid::closedCount() const
{
    std::lock_guard lock(mutex_);
    return closed_.size();
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> ScriptedHid::enumerateArguments() const
{
    std::lock_guard lock(mutex_);
    return enumerateArguments_;
}

std::vector<HidDeviceInfo> ScriptedHid::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    ++enumerations_;
    std::lock_guard lock(mutex_);
    enumerateArguments_.emplace_back(vendorId, productId);
    std::vector<HidDeviceInfo> out;
    // An id of 0 matches any device, as in hidapi.
    for (const HidDeviceInfo& d : devices_)
        if ((vendorId == 0 || d.vendorId == vendorId) && (productId == 0 || d.productId == productId))
            out.push_back(d);
    return out;
}

// Returns 0 for a path set to fail. Other paths open even if no listed device has them, each time
// under a new handle.
HidHandle ScriptedHid::openPath(const std::string& path)
{
    std::lock_guard lock(mutex_);
    if (failing_.count(path))
        return 0;
    const HidHandle h = next_++;
    open_[h] = path;
    return h;
}

void ScriptedHid::close(HidHandle handle)
{
    {
        std::lock_guard lock(mutex_);
        // A handle moves to the closed set only if it was open, so a second close or an unknown
        // handle adds nothing to closedCount(). Reports still queued for the path stay there for
        // the next open.
        if (open_.erase(handle))
            closed_.insert(handle);
    }
    // Wakes reads that wait on this handle; they then return -1.
    changed_.notify_all();
}

int ScriptedHid::setNonblocking(HidHandle handle, bool)
{
    std::lock_guard lock(mutex_);
    return open_.count(handle) ? 0 : -1;
}

// The clock is not owned and must outlive the reads that wait on it.
void ScriptedHid::waitOn(VirtualClock& clock)
{
    std::lock_guard lock(mutex_);
    clock_ = &clock;
}

// Returns -1 for a handle that is not open, 0 without a report, else the number of bytes copied. A
// report longer than the buffer is cut and its rest is lost: 64 bytes into a buffer of 20 give 20.
// A handle that was never opened also gives -1 but does not count as a read of a closed one.
int ScriptedHid::takeLocked(HidHandle handle, std::span<std::uint8_t> buffer)
{
    ++reads_;
    const auto it = open_.find(handle);
    if (it == open_.end()) {
        if (closed_.count(handle))
            ++readsOfClosed_;
        return -1;
    }
    auto& queue = queues_[it->second];
    if (queue.empty())
        return 0;
    const ByteVec report = std::move(queue.front());
    queue.pop_front();
    const std::size_t n = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

// A handle that is not open counts as ready, so that a wait ends on close and takeLocked() can
// report the -1.
bool ScriptedHid::readyLocked(HidHandle handle)
{
    const auto it = open_.find(handle);
    return it == open_.end() || !queues_[it->second].empty();
}

int ScriptedHid::read(HidHandle handle, std::span<std::uint8_t> buffer)
{
    std::lock_guard lock(mutex_);
    return takeLocked(handle, buffer);
}

// The bound is measured on the virtual clock: a read of 100 ms begun at 500 ends empty once that
// clock shows 600, however long this really takes. Without a clock, or with a bound of 0 or less,
// it is a plain read.
int ScriptedHid::readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int milliseconds)
{
    VirtualClock* clock = nullptr;
    {
        std::lock_guard lock(mutex_);
        clock = clock_;
    }
    if (!clock || milliseconds <= 0)
        return read(handle, buffer);
    // The clock cannot wake a waiter, so the wait looks at it again every millisecond.
    const Milliseconds deadline = clock->now() + Milliseconds{milliseconds};
    ++blocked_;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (changed_.wait_for(lock, Milliseconds{1}, [&] { return readyLocked(handle); })) {
                --blocked_;
                return takeLocked(handle, buffer);
            }
        }
        if (clock->now() >= deadline) {
            --blocked_;
            std::lock_guard lock(mutex_);
            // Tries once more at the deadline, so a report that came in after the last wait is
            // returned instead of left behind.
            return takeLocked(handle, buffer);
        }
    }
}

int ScriptedHid::readUntilStopped(HidHandle handle, std::span<std::uint8_t> buffer, const std::stop_token& stop,
                                  int stopBoundMs)
{
    if (!wakesOnStop_)
        return HidApi::readUntilStopped(handle, buffer, stop, stopBoundMs);
    ++blocked_;
    std::unique_lock lock(mutex_);
    // Ends on a report, a close or a stop request; the bound in milliseconds is not used here. The
    // wait returns the condition's last value, so a report that is ready when the stop comes is
    // still delivered, and false means stopped with nothing to read.
    const bool ready = changed_.wait(lock, stop, [&] { return readyLocked(handle); });
    --blocked_;
    return ready ? takeLocked(handle, buffer) : 0;
}

// ---- CountingHid

int CountingHid::enumerations(std::uint16_t productId) const
{
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(productId);
    return it == counts_.end() ? 0 : it->second;
}

std::vector<HidDeviceInfo> CountingHid::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    {
        // The lock covers the count alone, so the inner library is called without it.
        std::lock_guard lock(mutex_);
        ++counts_[productId];
    }
    return inner_.enumerate(vendorId, productId);
}

} // namespace kestrova::test
