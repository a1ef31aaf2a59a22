#pragma once
// The state behind the module's seven exports: the ids looked for, the open cable device and
// the monitor thread. Feature reports and opening happen on the caller's thread under one mutex,
// so a write from the worker never meets a reopen after a plug event.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "modules/hiddriver_5/cable_monitor.h"
#include "modules/hiddriver_5/hiddriver_5.h"

struct hid_device_;

namespace kestrova {

class CableDevice {
public:
    CableDevice() = default;
    ~CableDevice();
    CableDevice(const CableDevice&) = delete;
    CableDevice& operator=(const CableDevice&) = delete;

    void setVidPid(int vendorId, int productId);
    // The ids in force when the monitor opens are the ones it watches for.
    void openMonitor(MonitorTarget target);
    void closeMonitor();
    int openFeature();
    void closeFeature();
    int setFeature(const unsigned char* buffer, int length);
    int getFeature(unsigned char* buffer, int length);

private:
    struct HidClose {
        void operator()(hid_device_* device) const;
    };

    void closeFeatureLocked();

    std::mutex mutex_;
    std::uint16_t vendorId_ = 0;
    std::uint16_t productId_ = 0;
    std::unique_ptr<hid_device_, HidClose> feature_;
    std::string statusNode_;
    std::unique_ptr<CableMonitor> monitor_;
};

} // namespace kestrova
