#pragma once
// One opened HID collection of a receiver (or a bound pair of them).

#include <string>

#include "protocol/hid_api.h"

namespace kestrova {

struct DeviceSlot {
    HidHandle outputHandle = 0;
    HidHandle inputHandle = 0;
    std::string path;
    int index = 0;
    // The key the HID library gave the collection (HidDeviceInfo::instanceKey): an output and an
    // input collection of one receiver have the same.
    std::string instanceKey;

    // A cleared record is all zero.
    bool empty() const
    {
        return outputHandle == 0 && inputHandle == 0 && path.empty() && index == 0 && instanceKey.empty();
    }
    friend bool operator==(const DeviceSlot&, const DeviceSlot&) = default;
};

} // namespace kestrova
