#pragma once
// Recording fakes of the page's ports for the runtime tests. Each is safe to call from the
// worker thread while the test thread reads it.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/message_target.h"
#include "protocol/ble_link.h"
#include "protocol/byte_io.h"
#include "protocol/cable_library.h"
#include "protocol/message_queue.h"
#include "page/page_controls.h"
#include "support/event_log.h"
#include "support/recording_controls.h"
#include "support/recording_target.h"

namespace kestrova::test {

// An ordered list of what happened, shared by fakes that must be seen in one order.
class FakeBleLink final : public BleLink {
public:
    bool writeResult = true;
    std::atomic<bool> serviceFound{true};

    bool writeReport(std::span<const std::uint8_t> report) override
    {
        std::lock_guard lock(mutex_);
        writes_.emplace_back(report.begin(), report.end());
        return writeResult && filter_.has_value();
    }
    void setFilter(std::optional<BleDeviceFilter> filter) override
    {
        std::lock_guard lock(mutex_);
        filter_ = filter;
    }
    bool hasRegistration() const override
    {
        std::lock_guard lock(mutex_);
        return registered_;
    }
    bool mouseServiceFound() override { return serviceFound; }
    void subscribe() override
    {
        std::lock_guard lock(mutex_);
        registered_ = true;
        ++subscribes_;
    }
    void unsubscribe() override
    {
        std::lock_guard lock(mutex_);
        registered_ = false;
        ++unsubscribes_;
    }

    std::vector<std::vector<std::uint8_t>> writes() const
    {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::optional<BleDeviceFilter> filter() const
    {
        std::lock_guard lock(mutex_);
        return filter_;
    }
    int subscribes() const
    {
        std::lock_guard lock(mutex_);
        return subscribes_;
    }
    int unsubscribes() const
    {
        std::lock_guard lock(mutex_);
        return unsubscribes_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> writes_;
    std::optional<BleDeviceFilter> filter_;
    bool registered_ = false;
    int subscribes_ = 0;
    int unsubscribes_ = 0;
};

// The cable module: every call goes to the shared log ("setFeature 0x0c" with the report id),
// and so does its release, so that a test can see the order of a teardown.
class FakeCable final : public CableLibrary {
public:
    explicit FakeCable(EventLog& log) : log_(log) {}
    ~FakeCable() override { log_.add("released"); }

    bool openResult = true;
    bool setFeatureSucceeds = true;
    // Runs inside setFeature on the caller's thread, before the result is returned.
    std::function<void(std::span<const std::uint8_t>)> onSetFeature;
    // Fills a read; without it every read fails.
    std::function<int(std::span<std::uint8_t>)> onGetFeature;

    void setVidPid(int vendor, int product) override
    {
        log_.add("setVidPid " + std::to_string(vendor) + " " + std::to_string(product));
    }
    void openDevMonitor(CableMonitorCallback) override { log_.add("openDevMonitor"); }
    void closeDevMonitor() override { log_.add("closeDevMonitor"); }
    bool openFeatureDevice() override
    {
        log_.add("openFeatureDevice");
        return openResult;
    }
    void closeFeatureDevice() override { log_.add("closeFeatureDevice"); }
    int setFeature(std::span<const std::uint8_t> report) override
    {
        char id[8];
        std::snprintf(id, sizeof id, "0x%02x", report.empty() ? 0 : report[0]);
        log_.add(std::string("setFeature ") + id);
        {
            std::lock_guard lock(mutex_);
            sent_.emplace_back(report.begin(), report.end());
        }
        if (onSetFeature)
            onSetFeature(report);
        return setFeatureSucceeds ? static_cast<int>(report.size()) : kTransferFailed;
    }
    int getFeature(std::span<std::uint8_t> buffer) override
    {
        log_.add("getFeature");
        return onGetFeature ? onGetFeature(buffer) : kTransferFailed;
    }

    // Every report given to setFeature, in order.
    std::vector<std::vector<std::uint8_t>> sent() const
    {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    // The ids of the settings reports among them (query requests left out).
    std::vector<std::uint8_t> sentIds() const
    {
        std::vector<std::uint8_t> ids;
        for (const auto& r : sent())
            if (!r.empty() && r[0] != 0xA0)
                ids.push_back(r[0]);
        return ids;
    }

private:
    EventLog& log_;
    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> sent_;
};

} // namespace kestrova::test
