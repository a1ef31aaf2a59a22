#pragma once
// The write operation of the Bluetooth transport: one report to the mouse's write
// characteristic. Returns true when a write succeeded.

#include <cstdint>
#include <span>

namespace kestrova {

class BleWriter {
public:
    virtual ~BleWriter() = default;
    virtual bool writeReport(std::span<const std::uint8_t> report) = 0;
};

} // namespace kestrova
