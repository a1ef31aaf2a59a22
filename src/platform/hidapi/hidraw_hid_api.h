#pragma once
// HidApi over hidapi-hidraw. Paths are the node paths hidapi lists ("/dev/hidrawN"), one entry
// per top-level usage of a node, so two collections of one receiver may share a path.

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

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
    int write(HidHandle handle, std::span<const std::uint8_t> data) override;
    int sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data) override;
    int getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer) override;

    // errno of the last failed openPath (EACCES: see hidraw_access.h), 0 after one that worked.
    int lastOpenError() const { return lastOpenError_; }

private:
    // hidapi keeps a per-device error text that two threads must not replace at once, so every
    // call on a handle holds that handle's mutex. A call also holds a share of the device, so a
    // handle closed by one thread while another is still using it is only released afterwards.
    struct OpenDevice {
        explicit OpenDevice(hid_device_* d) : device(d) {}
        OpenDevice(const OpenDevice&) = delete;
        OpenDevice& operator=(const OpenDevice&) = delete;
        ~OpenDevice();
        hid_device_* device = nullptr;
        std::mutex mutex;
        std::atomic<bool> nonblocking{false};
    };
    // The device behind a handle, or nothing for a handle that is closed or was never open.
    std::shared_ptr<OpenDevice> deviceOf(HidHandle handle);

    // Guards devices_, nextHandle_ and hidapi's process-wide error text (enumerate, open).
    std::mutex registryMutex_;
    std::unordered_map<HidHandle, std::shared_ptr<OpenDevice>> devices_;
    HidHandle nextHandle_ = 1;
    std::atomic<int> lastOpenError_{0};
};

} // namespace kestrova
