#pragma once
// Recording fakes of the device ports: every call is logged with its bytes and the virtual time
// it happened at, and results are scripted per call.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "protocol/ble_writer.h"
#include "protocol/cable_library.h"
#include "protocol/hid_api.h"
#include "sim/virtual_clock.h"

namespace kestrova::test {

struct PortCall {
    std::string op; // "setFeature", "getFeature", "sendFeature", "getFeatureReport", "write", "read", "ble"
    std::vector<std::uint8_t> bytes;
    HidHandle handle = 0;
    long long atMs = 0;
};

class CallLog {
public:
    explicit CallLog(VirtualClock& clock) : clock_(clock) {}
    void add(std::string op, std::span<const std::uint8_t> bytes, HidHandle handle = 0);
    const std::vector<PortCall>& calls() const { return calls_; }
    std::vector<std::string> ops() const;
    std::vector<long long> times() const;
    std::vector<PortCall> only(const std::string& op) const;
    VirtualClock& clock() { return clock_; }

private:
    VirtualClock& clock_;
    std::vector<PortCall> calls_;
};

// Results are taken from the front of each queue; an empty queue gives the default.
class RecordingCable final : public CableLibrary {
public:
    explicit RecordingCable(CallLog& log) : log_(log) {}
    // Bytes moved or kTransferFailed; with the queue empty, the whole report unless it fails.
    std::deque<int> setFeatureResults;
    bool setFeatureFails = false;
    // Fills the buffer given to getFeature (byte 0 excluded, unless the reply sets it); without
    // it every read fails.
    std::function<int(std::span<std::uint8_t>)> onGetFeature;
    std::function<void(std::span<const std::uint8_t>)> onSetFeature;

    void setVidPid(int, int) override {}
    void openDevMonitor(CableMonitorCallback) override {}
    void closeDevMonitor() override {}
    bool openFeatureDevice() override { return true; }
    void closeFeatureDevice() override {}
    int setFeature(std::span<const std::uint8_t> report) override;
    int getFeature(std::span<std::uint8_t> buffer) override;

private:
    CallLog& log_;
};

class RecordingHid final : public HidApi {
public:
    explicit RecordingHid(CallLog& log) : log_(log) {}
    std::deque<int> sendFeatureResults;
    int sendFeatureDefault = 64;
    std::function<void(std::span<const std::uint8_t>)> onSendFeature;
    std::function<int(std::span<std::uint8_t>)> onGetFeature;
    std::function<int(HidHandle, std::span<std::uint8_t>)> onRead;
    int writeResult = 64;
    // What enumerate lists, whatever vendor and product are asked for: devices whose ids match.
    std::vector<HidDeviceInfo> devices;

    int init() override { return 0; }
    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    HidHandle openPath(const std::string&) override { return 0; }
    void close(HidHandle) override {}
    int setNonblocking(HidHandle, bool) override { return 0; }
    int read(HidHandle handle, std::span<std::uint8_t> buffer) override;
    int readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int) override { return read(handle, buffer); }
    int write(HidHandle handle, std::span<const std::uint8_t> data) override;
    int sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data) override;
    int getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer) override;

private:
    CallLog& log_;
};

class RecordingBle final : public BleWriter {
public:
    explicit RecordingBle(CallLog& log) : log_(log) {}
    bool result = true;
    std::deque<int> results; // taken first, one per write (nonzero: success); then result
    std::function<void()> onWrite;
    bool writeReport(std::span<const std::uint8_t> report) override;

private:
    CallLog& log_;
};

} // namespace kestrova::test
