#pragma once
// The seven operations of the cable module. The module's monitor reports through a callback
// instead of posting to a window.

#include <cstdint>
#include <functional>
#include <span>

#include "common/messages.h"
#include "protocol/device_ids.h"
#include "protocol/hid_api.h"

namespace kestrova {

// May be called on any thread.
using CableMonitorCallback = std::function<void(const CableEvent& event)>;

class CableLibrary {
public:
    virtual ~CableLibrary() = default;

    virtual void setVidPid(int vendorId, int productId) = 0;
    virtual void openDevMonitor(CableMonitorCallback post) = 0;
    virtual void closeDevMonitor() = 0;
    // True: the cable device is open.
    virtual bool openFeatureDevice() = 0;
    virtual void closeFeatureDevice() = 0;
    // Transfers as HidApi's: the bytes moved, byte 0 (the report id) included, or
    // kTransferFailed. getFeature reads the report whose id is in byte 0.
    virtual int setFeature(std::span<const std::uint8_t> report) = 0;
    virtual int getFeature(std::span<std::uint8_t> buffer) = 0;
};

} // namespace kestrova
