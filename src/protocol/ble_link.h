#pragma once
// The Bluetooth transport as the page's connection handling drives it: the device filters that
// enable writes, and the notification subscription.

#include <string>

#include "protocol/ble_writer.h"

namespace kestrova {

inline constexpr const char* kBleVendorFilter = "VID&02045E";
inline constexpr const char* kBleProductFilter = "PID&0403";

class BleLink : public BleWriter {
public:
    // Empty filters make every write fail at once.
    virtual void setFilters(const std::string& vendor, const std::string& product) = 0;
    virtual bool hasRegistration() const = 0;
    // Whether a service of the mouse with a writable write characteristic can be reached now,
    // whatever the filters; the device ids the writes use are left as they are.
    virtual bool mouseServiceFound() = 0;
    // Refreshes the device ids and subscribes to the notify characteristic of every matching
    // service.
    virtual void subscribe() = 0;
    virtual void unsubscribe() = 0;
};

} // namespace kestrova
