#pragma once
// HidApi over hidapi-hidraw. Paths are the node paths hidapi lists ("/dev/hidrawN"), one entry
// per top-level usage of a node, so two collections of one receiver may share a path. Each entry
// carries the instance key of its node (hid_instance_key.h).
//
// Input reports are read from a descriptor of the node's own, opened beside hidapi's handle:
// hidapi cannot wait for a report and a stop request at once, and a listener should block until
// one of them comes instead of waking to look. Writes and feature reports go through hidapi.
// (The kernel queues every report for each open descriptor; hidapi's own queue of that node is
// never read and simply stays full.)

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/unique_fd.h"
#include "protocol/hid_api.h"

struct hid_device_;

namespace kestrova {

class HidrawHidApi final : public HidApi {
public:
    HidrawHidApi() = default;
    // Closes every handle still open.
    ~HidrawHidApi() override;
    HidrawHidApi(const HidrawHidApi&) = delete;
    HidrawHidApi& operator=(const HidrawHidApi&) = delete;

    int init() override;
    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    HidHandle openPath(const std::string& path) override;
    void close(HidHandle handle) override;
    int setNonblocking(HidHandle handle, bool nonblocking) override;
    int read(HidHandle handle, std::span<std::uint8_t> buffer) override;
    int readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int milliseconds) override;
    int readUntilStopped(HidHandle handle, std::span<std::uint8_t> buffer, const std::stop_token& stop,
                         int stopBoundMs) override;
    int write(HidHandle handle, std::span<const std::uint8_t> data) override;
    int sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data) override;
    int getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer) override;

    // errno of the last failed openPath (EACCES: see hidraw_access.h), 0 after one that worked.
    int lastOpenError() const { return lastOpenError_; }

private:
    // hidapi keeps a per-device error text that two threads must not replace at once, so every
    // hidapi call on a handle holds that handle's mutex; reads of `input` take no lock, so a
    // write never waits for a listener's read. A call also holds a share of the device, so a
    // handle closed by one thread while another is still using it is only released afterwards.
    struct OpenDevice {
        OpenDevice(hid_device_* d, UniqueFd in) : device(d), input(std::move(in)) {}
        OpenDevice(const OpenDevice&) = delete;
        OpenDevice& operator=(const OpenDevice&) = delete;
        ~OpenDevice();
        hid_device_* device = nullptr;
        // Non-blocking; not open when the node could not be opened a second time (reads then
        // go through hidapi).
        UniqueFd input;
        std::mutex mutex;
        std::atomic<bool> nonblocking{false};
    };
    // Reads from the device's own descriptor, waiting up to `milliseconds` (negative: no
    // limit) or until `stop`; results as hidapi's.
    static int readInput(const OpenDevice& d, std::span<std::uint8_t> buffer, int milliseconds,
                         const std::stop_token* stop);
    // The device behind a handle, or nothing for a handle that is closed or was never open.
    std::shared_ptr<OpenDevice> deviceOf(HidHandle handle);

    // Guards devices_, nextHandle_ and hidapi's process-wide error text (enumerate, open).
    std::mutex registryMutex_;
    std::unordered_map<HidHandle, std::shared_ptr<OpenDevice>> devices_;
    HidHandle nextHandle_ = 1;
    std::atomic<int> lastOpenError_{0};
};

} // namespace kestrova
