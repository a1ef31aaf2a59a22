// The mouse's Bluetooth HID node, as udev announces it, while the mouse is on its cable: with
// no GATT port, or one that does not reach the mouse's service, Bluetooth stays off and the
// cable keeps its path. (Once, such a node turned Bluetooth on with nothing behind it: the
// cable path was left and every write failed from then on.)

#include <gtest/gtest.h>

#include "platform/udev/uevent_changes.h"
#include "runtime_rig.h"

namespace kestrova::test {
namespace {

constexpr const char* kNodePath = "/devices/virtual/misc/uhid/0005:045E:0403.0007/hidraw/hidraw7";

// What udev tells about the node BlueZ's HID profile makes for the mouse.
SysfsDeviceValues bluetoothHidNode()
{
    SysfsDeviceValues v;
    v.subsystem = "hidraw";
    v.devnode = "/dev/hidraw7";
    v.hidId = "0005:0000045E:00000403";
    v.hidUniq = "d4:f1:a8:c2:b3:e0";
    v.hidDevicePath = "/sys/devices/virtual/misc/uhid/0005:045E:0403.0007";
    return v;
}

TEST(BluetoothHidNode, WithoutAUsableGattPathTheCableKeepsItsPath)
{
    struct Case {
        const char* name;
        RuntimeRig::Bluetooth transport;
    };
    const Case cases[] = {
        {"no GATT port", RuntimeRig::Bluetooth::None},
        {"a GATT port without the mouse's service", RuntimeRig::Bluetooth::Transport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeRig rig(nullptr, Listeners::Passes, c.transport);
        rig.mouse.plugCable(true);
        rig.start();
        ASSERT_EQ(rig.mode().wiredState.load(), WIRED_OPEN);

        UeventChanges changes;
        const auto arrival = changes.onUevent("add", kNodePath, bluetoothHidNode());
        ASSERT_TRUE(arrival);
        ASSERT_TRUE(arrival->is(0x045E, 0x0403));
        ASSERT_EQ(arrival->bus, kBusBluetooth);
        rig.discovery->onDeviceChange(*arrival);
        rig.deliver();

        EXPECT_FALSE(rig.mode().bleConnected.load());
        EXPECT_EQ(rig.mode().wiredState.load(), WIRED_OPEN);
        EXPECT_TRUE(rig.cable.featureDeviceOpen());
        EXPECT_FALSE(rig.view.has("show ms_5_BLE"));
        EXPECT_FALSE(rig.window.running(TimerId::BleSubscribe));

        // Writes still reach the mouse through the cable.
        rig.editRecord([](ProfileConfig& p) { p.lightColour.red = 9; });
        rig.mouse.clearLog();
        rig.runtime->requestJob(WorkerJob::Apply);
        rig.runtime->waitUntilIdle();
        EXPECT_EQ(rig.linksOfAcceptedReports(), (std::vector<Link>{Link::Cable, Link::Cable}));
        EXPECT_EQ(rig.mouse.state().lighting.colour.red, 9);

        // Its removal leaves the cable alone too.
        SysfsDeviceValues gone;
        gone.subsystem = "hidraw";
        gone.devnode = "/dev/hidraw7";
        const auto removal = changes.onUevent("remove", kNodePath, gone);
        ASSERT_TRUE(removal);
        rig.discovery->onDeviceChange(*removal);
        rig.deliver();
        EXPECT_EQ(rig.mode().wiredState.load(), WIRED_OPEN);
        EXPECT_TRUE(rig.mode().anyConnected.load());
    }
}

} // namespace
} // namespace kestrova::test
