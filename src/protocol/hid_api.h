#pragma once
// The HID services the program uses, in hidapi's terms. The real adapter wraps hidapi-hidraw;
// the virtual mouse implements it for tests and --simulate.

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace kestrova {

// Every transfer through a port (HidApi, CableLibrary) returns the number of bytes moved, or
// kTransferFailed. A read that timed out moved 0 bytes.
inline constexpr int kTransferFailed = -1;
inline constexpr bool transferred(int result) { return result >= 0; }

struct HidDeviceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    int interfaceNumber = -1;
    // What the collections of one physical device share (its receiver, say), given by the
    // adapter that lists them; empty when it knows none. Pairing compares it, never the path.
    std::string instanceKey;
};

// A device opened through a HidApi; 0 is "none". The opener owns it (see HidDevice).
using HidHandle = std::uintptr_t;

class HidApi {
public:
    virtual ~HidApi() = default;

    virtual int init() = 0;
    // vendorId/productId 0 match any device.
    virtual std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;
    virtual HidHandle openPath(const std::string& path) = 0;
    virtual void close(HidHandle handle) = 0;
    virtual int setNonblocking(HidHandle handle, bool nonblocking) = 0;
    // Results as hidapi: bytes moved, 0 for no data (reads), kTransferFailed on error.
    virtual int read(HidHandle handle, std::span<std::uint8_t> buffer) = 0;
    virtual int readTimeout(HidHandle handle, std::span<std::uint8_t> buffer, int milliseconds) = 0;
    // Waits for a report until `stop` is requested; results as readTimeout (0 after the stop).
    // An implementation that cannot be woken by the request may instead return 0 after
    // `stopBoundMs`, for the caller to look again.
    virtual int readUntilStopped(HidHandle handle, std::span<std::uint8_t> buffer, const std::stop_token& stop,
                                 int stopBoundMs)
    {
        if (stop.stop_requested())
            return 0;
        return readTimeout(handle, buffer, stopBoundMs);
    }
    virtual int write(HidHandle handle, std::span<const std::uint8_t> data) = 0;
    virtual int sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data) = 0;
    virtual int getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer) = 0;
};

// Owns one open handle and closes it when it goes.
class HidDevice {
public:
    HidDevice() = default;
    HidDevice(HidApi& api, HidHandle handle) : api_(&api), handle_(handle) {}
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;
    HidDevice(HidDevice&& other) noexcept : api_(other.api_), handle_(other.release()) {}
    HidDevice& operator=(HidDevice&& other) noexcept
    {
        if (this != &other) {
            reset();
            api_ = other.api_;
            handle_ = other.release();
        }
        return *this;
    }
    ~HidDevice() { reset(); }

    HidHandle get() const { return handle_; }
    explicit operator bool() const { return handle_ != 0; }
    HidHandle release()
    {
        const HidHandle h = handle_;
        handle_ = 0;
        return h;
    }
    void reset()
    {
        if (api_ && handle_)
            api_->close(handle_);
        handle_ = 0;
    }

private:
    HidApi* api_ = nullptr;
    HidHandle handle_ = 0;
};

} // namespace kestrova
