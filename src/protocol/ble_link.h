#pragma once
// The Bluetooth transport as the page's connection handling drives it: the device filter that
// enables writes, and the notification subscription.

#include <cstdint>
#include <optional>

#include "protocol/ble_writer.h"
#include "protocol/device_ids.h"

namespace kestrova {

// The ids a GATT service's device must have to be the mouse's.
struct BleDeviceFilter {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    bool operator==(const BleDeviceFilter&) const = default;
};

inline constexpr BleDeviceFilter kBleMouseFilter{kBleVendorId, kBleProductId};

class BleLink : public BleWriter {
public:
    // No filter makes every write fail at once.
    virtual void setFilter(std::optional<BleDeviceFilter> filter) = 0;
    virtual bool hasRegistration() const = 0;
    // Whether a service of the mouse with a writable write characteristic can be reached now,
    // whatever the filter; the device addresses the writes use are left as they are.
    virtual bool mouseServiceFound() = 0;
    // Refreshes the device addresses and subscribes to the notify characteristic of every
    // matching service.
    virtual void subscribe() = 0;
    virtual void unsubscribe() = 0;
};

} // namespace kestrova
