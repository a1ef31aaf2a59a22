#pragma once
// Recording fakes of what the connection code calls: the page's status entries, its view, and a
// scripted HID library (the main window is support/recording_target.h). All of them may be
// called from listener threads.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/message_target.h"
#include "connection/status_sink.h"
#include "protocol/connection_mode.h"
#include "protocol/hid_api.h"
#include "page/page_controls.h"
#include "support/recording_controls.h"
#include "support/recording_target.h"
#include "sim/virtual_clock.h"

namespace kestrova::test {

using ByteVec = std::vector<std::uint8_t>;

// Each call as one line of text, e.g. "decode24 0303 0005", "switch24 on", "set4k A on".
class CallLines {
public:
    void add(std::string line);
    std::vector<std::string> lines() const;
    std::vector<std::string> starting(const std::string& prefix) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Turns the flags on and off as the page would, so that the callers' tests of them hold.
class RecordingSink final : public StatusSink {
public:
    explicit RecordingSink(ConnectionMode& mode) : mode_(mode) {}
    CallLines calls;
    std::vector<ByteVec> notifications() const;
    std::vector<ByteVec> reports4kB() const;

    void decodeStatusWord24(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusWordBle(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusWord4kA(std::uint16_t codeWord, std::uint16_t valueWord) override;
    void decodeStatusBytes4kB(std::span<const std::uint8_t> report) override;
    void switch24(bool on) override;
    void set4kConnected(Link family, bool on) override;
    void bleSwitch(bool on) override;
    void bleDeviceChange(const DeviceChange& change) override;
    void bleNotification(std::span<const std::uint8_t> value) override;

private:
    ConnectionMode& mode_;
    mutable std::mutex mutex_;
    std::vector<ByteVec> notifications_;
    std::vector<ByteVec> reports4kB_;
};

// Lists the devices it is given, opens them under new handles and reads the reports queued for
// their paths. Records what a listener must never do: read a handle that was closed.
// A timed read returns at once unless the fake waits on a clock: it then waits for a report or a
// close until another thread has moved that clock past the read's bound, as a listener's
// blocking read waits for the device. A listener's read is bounded the same way, unless the fake
// is told that its reads wake on a stop request, as a hidraw node's do.
class ScriptedHid final : public HidApi {
public:
    void waitOn(VirtualClock& clock);
    void wakeOnStop() { wakesOnStop_ = true; }
    // Reads that ended (with data or not), and timed reads waiting right now.
    long long reads() const { return reads_.load(); }
    int blockedReads() const { return blocked_.load(); }
    void addDevice(HidDeviceInfo info);
    void clearDevices();
    void failOpen(const std::string& path);
    void queueReport(const std::string& path, ByteVec report);
    std::size_t pendingReports(const std::string& path) const;
    HidHandle handleOf(const std::string& path) const; // the newest open handle, or 0
    bool isOpen(HidHandle handle) const;
    std::size_t openCount() const;
    std::size_t closedCount() const;
    int enumerations() const { return enumerations_.load(); }
    int readsOfClosedHandles() const { return readsOfClosed_.load(); }
    std::vector<std::pair<std::uint16_t, std::uint16_t>> enumerateArguments() const;

    int init() override { return 0; }
    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    HidHandle openPath(const std::string& path) override;
    void close(HidHandle handle) override;
    int setNonblocking(HidHandle handle, bool nonblocking) override;
    int read(HidHandle handle, std::span<std::uint8_t> buffer) override;
    int readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int milliseconds) override;
    int readUntilStopped(HidHandle handle, std::span<std::uint8_t> buffer, const std::stop_token& stop,
                         int stopBoundMs) override;
    int write(HidHandle, std::span<const std::uint8_t>) override { return -1; }
    int sendFeatureReport(HidHandle, std::span<const std::uint8_t>) override { return -1; }
    int getFeatureReport(HidHandle, std::span<std::uint8_t>) override { return -1; }

private:
    // Lock held.
    int takeLocked(HidHandle handle, std::span<std::uint8_t> buffer);
    bool readyLocked(HidHandle handle);

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    VirtualClock* clock_ = nullptr;
    std::atomic<bool> wakesOnStop_{false};
    std::atomic<long long> reads_{0};
    std::atomic<int> blocked_{0};
    std::vector<HidDeviceInfo> devices_;
    std::set<std::string> failing_;
    std::map<std::string, std::deque<ByteVec>> queues_;
    std::map<HidHandle, std::string> open_;
    std::set<HidHandle> closed_;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> enumerateArguments_;
    HidHandle next_ = 0x10;
    std::atomic<int> enumerations_{0};
    std::atomic<int> readsOfClosed_{0};
};

// Counts the enumerations of another HID library, per product id.
class CountingHid final : public HidApi {
public:
    explicit CountingHid(HidApi& inner) : inner_(inner) {}
    int enumerations(std::uint16_t productId) const;

    int init() override { return inner_.init(); }
    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    HidHandle openPath(const std::string& path) override { return inner_.openPath(path); }
    void close(HidHandle handle) override { inner_.close(handle); }
    int setNonblocking(HidHandle handle, bool on) override { return inner_.setNonblocking(handle, on); }
    int read(HidHandle handle, std::span<std::uint8_t> buffer) override { return inner_.read(handle, buffer); }
    int readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int ms) override
    {
        return inner_.readTimeout(handle, buffer, ms);
    }
    int readUntilStopped(HidHandle handle, std::span<std::uint8_t> buffer, const std::stop_token& stop,
                         int ms) override
    {
        return inner_.readUntilStopped(handle, buffer, stop, ms);
    }
    int write(HidHandle handle, std::span<const std::uint8_t> data) override { return inner_.write(handle, data); }
    int sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data) override
    {
        return inner_.sendFeatureReport(handle, data);
    }
    int getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer) override
    {
        return inner_.getFeatureReport(handle, buffer);
    }

private:
    HidApi& inner_;
    mutable std::mutex mutex_;
    std::map<std::uint16_t, int> counts_;
};

} // namespace kestrova::test
