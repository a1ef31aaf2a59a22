#pragma once
// A device change as one line, for test logs and failure messages:
// "arrival 1d57:fa60 bus 3 node <node> key <key>".

#include <cstdio>
#include <ostream>
#include <string>

#include "connection/device_events.h"

namespace kestrova::test {

inline std::string deviceChangeText(const DeviceChange& change)
{
    char ids[32];
    std::snprintf(ids, sizeof ids, "%04x:%04x bus %u", change.vendorId, change.productId, change.bus);
    return std::string(change.event == DeviceEvent::Arrival ? "arrival " : "removal ") + ids + " node " + change.node +
           " key " + change.instanceKey;
}

} // namespace kestrova::test

namespace kestrova {

// For gtest's messages.
inline void PrintTo(const DeviceChange& change, std::ostream* os) { *os << test::deviceChangeText(change); }

} // namespace kestrova
