// The bundle --simulate builds, seen through the ports the program is given: the connections
// asked for are there and nothing else, the mouse keeps sending battery packets, and control
// commands reach the same mouse.

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "sim/simulated_devices.h"
#include "support/sim_paths.h"

namespace kestrova::test {
namespace {

// Each row goes through the option parser into a fresh bundle, which is then counted only through
// its ports. One 2.4g receiver shows three HID collections, so "2.4g,2.4g" expects 6. The two 4k
// kinds share a product id, so "4k-a,4k-b" also expects 6 under that one id.
TEST(SimulatedDevices, ComesUpWithTheConnectionsAskedFor)
{
    const struct {
        std::string_view option;
        std::size_t collections24, collections4k;
        bool cable, bluetooth;
    } cases[] = {
        {"", 3, 0, false, false},
        {"cable", 0, 0, true, false},
        {"ble", 0, 0, false, true},
        {"4k-a,4k-b", 0, 6, false, false},
        {"cable,2.4g,4k-a,4k-b,ble", 3, 6, true, true},
        {"2.4g,2.4g", 6, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option));
        const SimulateOption option = parseSimulateOption(c.option);
        ASSERT_TRUE(option.ok()) << option.error;
        SimulatedDevices devices(option.connections, SimTiming::Virtual);

        HidApi& hid = devices.hidApi();
        EXPECT_EQ(hid.enumerate(kSimReceiverVendorId, kSimReceiver24ProductId).size(), c.collections24);
        EXPECT_EQ(hid.enumerate(kSimReceiverVendorId, kSimReceiver4kProductId).size(), c.collections4k);
        // Two receivers of one kind do not pair with each other.
        std::set<std::string> paths;
        // Zero for both ids matches every HID device. The set drops repeated paths, so two
        // receivers sharing a path would make the total fall short. With all five connections it
        // is 3 + 6 + 1 = 10: Bluetooth adds one path, the cable none.
        for (const HidDeviceInfo& d : hid.enumerate(0, 0))
            paths.insert(d.path);
        EXPECT_EQ(paths.size(), c.collections24 + c.collections4k + (c.bluetooth ? 1u : 0u));

        CableLibrary& cable = devices.cable();
        cable.setVidPid(kMouseVendorId, kCableProductId);
        EXPECT_EQ(cable.openFeatureDevice(), c.cable);

        EXPECT_EQ(devices.gatt().services().size(), c.bluetooth ? 1u : 0u);
        EXPECT_EQ(hid.enumerate(kSimBleVendorId, kSimBleProductId).size(), c.bluetooth ? 1u : 0u);
    }
}

TEST(SimulatedDevices, SendsBatteryPacketsUntilToldOtherwise)
{
    SimulatedDevices devices({Link::Receiver24}, SimTiming::Virtual);
    HidApi& hid = devices.hidApi();
    const HidDevice input(hid, hid.openPath(inputPath(devices.mouse(), 0)));
    ASSERT_TRUE(input);
    // With nothing queued, a read must return 0 at once. A read that waits in virtual time can
    // move the clock itself, which would spoil the exact steps below.
    ASSERT_EQ(hid.setNonblocking(input.get(), true), 0);
    std::array<std::uint8_t, 64> buffer{};

    // Stops one millisecond short of the interval, so the next step of one millisecond lands
    // exactly on it and pins the moment of the first packet.
    devices.clock().advance(kSimulatedBatteryInterval - Milliseconds{1});
    EXPECT_EQ(hid.read(input.get(), buffer), 0);
    devices.clock().advance(Milliseconds{1});
    const int n = hid.read(input.get(), buffer);
    const auto wanted = statusInputReport(batteryPacket(devices.mouse().state()));
    ASSERT_EQ(n, static_cast<int>(wanted.size()));
    EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), buffer.begin()));

    EXPECT_EQ(devices.handleCommand("battery-interval 0"), "ok");
    // An interval of 0 turns the packets off. Ten default intervals would otherwise have left
    // reports to read.
    devices.clock().advance(10 * kSimulatedBatteryInterval);
    EXPECT_EQ(hid.read(input.get(), buffer), 0);
}

TEST(SimulatedDevices, ControlCommandsDriveTheSameMouse)
{
    SimulatedDevices devices({Link::Receiver24}, SimTiming::Virtual);
    std::vector<DeviceChange> changes;
    ASSERT_TRUE(devices.deviceEvents().start([&](const DeviceChange& c) { changes.push_back(c); }));

    EXPECT_EQ(devices.handleCommand("unplug 2.4g"), "ok");
    EXPECT_TRUE(devices.hidApi().enumerate(0, 0).empty());
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(changes.empty());
    for (const DeviceChange& c : changes)
        EXPECT_EQ(c.event, DeviceEvent::Removal);

    // Drops the removals, so that the front entry can only come from the plug command.
    changes.clear();
    EXPECT_EQ(devices.handleCommand("plug ble"), "ok");
    EXPECT_EQ(devices.gatt().services().size(), 1u);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().event, DeviceEvent::Arrival);

    EXPECT_EQ(devices.handleCommand("battery 37"), "ok");
    const std::string state = devices.handleCommand("state");
    EXPECT_NE(state.find("\"level\":37"), std::string::npos) << state;
    EXPECT_NE(state.find("\"ble\":true"), std::string::npos) << state;
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(devices.handleCommand("plug usb").rfind("error: ", 0), 0u);
    // The callback holds a reference to the vector, which is destroyed before the bundle because
    // it was declared later.
    devices.deviceEvents().stop();
}

} // namespace
} // namespace kestrova::test
