#pragma once
// The virtual mouse with all its faces on a virtual clock, and small helpers to write reports
// by hand in tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "sim/sim_cable.h"
#include "sim/sim_device_events.h"
#include "sim/sim_gatt.h"
#include "sim/sim_hid_api.h"
#include "sim/virtual_mouse.h"

namespace kestrova::test {

using ByteVector = std::vector<std::uint8_t>;

using MonitorMessage = CableEvent;

// Stores at `at` the 16-bit sum of bytes 3 up to `at`, high byte first.
ByteVector sealed(ByteVector report, std::size_t at);
// The 64-byte output report that asks a 4 kHz receiver for report id.
ByteVector query4k(std::uint8_t id, std::uint8_t length);
// The three 64-byte chunks of a 131-byte macro page, as the cable and the 2.4 GHz receiver take it.
std::vector<ByteVector> chunksOf(const ByteVector& page);
std::string upper(std::string text);

class SimRig : public ::testing::Test {
protected:
    SimRig();

    // Plugs the cable and opens it the way the program does.
    void connectCable();
    // Opens the collection of `role` of receiver `id`.
    HidHandle open(int id, CollectionRole role);
    std::vector<ByteVector> drain(HidHandle handle);
    int subscribeBluetooth();

    VirtualClock clock;
    VirtualMouse mouse{clock};
    SimCable cable{mouse};
    SimHidApi hid{mouse, clock};
    SimGatt gatt{mouse};
    SimDeviceEvents events{mouse};
    std::vector<MonitorMessage> monitor;
    std::vector<ByteVector> notifications;
    std::vector<DeviceChange> changes;
};

} // namespace kestrova::test
