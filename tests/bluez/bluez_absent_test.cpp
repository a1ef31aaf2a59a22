// Without the Bluetooth service (no system bus, or a bus without org.bluez) Bluetooth is
// simply off: nothing is listed, writes fail at once, the page keeps its cable, and the state
// says why.

#include <gtest/gtest.h>

#include "adapter_rig.h"
#include "bluez_stand_in.h"
#include "protocol/settings_reports.h"
#include "support/run_program.h"

namespace kestrova::test {
namespace {

void expectBluetoothOff(AdapterRig& rig)
{
    EXPECT_TRUE(rig.port.devices().empty());
    EXPECT_TRUE(rig.port.services().empty());
    EXPECT_FALSE(rig.ble->mouseServiceFound());
    rig.start();
    EXPECT_FALSE(rig.runtime->mode().bleConnected.load());
    EXPECT_FALSE(rig.target.running(TimerId::BleSubscribe));
    rig.ble->setFilter(kBleMouseFilter);
    EXPECT_FALSE(rig.ble->writeReport(prologueReport()));
}

TEST(BluezAbsent, ABusWithoutTheBluetoothServiceIsBluetoothOff)
{
    if (const auto missing = bluezStandInMissing())
        GTEST_SKIP() << "no private bus: " << *missing;
    BluezStandIn bus(false);
    ASSERT_TRUE(bus.ok()) << bus.error();
    AdapterRig rig;
    EXPECT_EQ(rig.port.state(), BluezState::NoBluetoothService);
    EXPECT_EQ(bluezStateText(rig.port.state()), "off: the Bluetooth service (org.bluez) is not running");
    expectBluetoothOff(rig);
}

TEST(BluezAbsent, TheServiceStoppingTakesTheConnectionDown)
{
    if (const auto missing = bluezStandInMissing())
        GTEST_SKIP() << "no BlueZ stand-in: " << *missing;
    BluezStandIn bus;
    ASSERT_TRUE(bus.ok()) << bus.error();
    bus.addAdapter();
    bus.addDevice(kMouseAddress, kMouseModalias, true);
    AdapterRig rig;
    rig.start();
    ASSERT_TRUE(rig.runtime->mode().bleConnected.load());

    bus.stopBluez();
    const auto removal = rig.nextChange();
    ASSERT_TRUE(removal);
    EXPECT_EQ(removal->event, DeviceEvent::Removal);
    EXPECT_FALSE(rig.runtime->mode().bleConnected.load());
    EXPECT_EQ(rig.port.state(), BluezState::NoBluetoothService);
}

// The one line kestrova-ctl gives when it finds no mouse (after waiting its full limit for one).
TEST(BluezAbsent, KestrovaCtlSaysWhyBluetoothIsOff)
{
    if (const auto missing = bluezStandInMissing())
        GTEST_SKIP() << "no private bus: " << *missing;
    BluezStandIn bus(false);
    ASSERT_TRUE(bus.ok()) << bus.error();
    const auto r = runProgram(KESTROVA_CTL_PATH, {"status"});
    // 5: no mouse connected, as kestrova-ctl --help lists it.
    EXPECT_EQ(r.exitCode, 5) << r.out << r.err;
    EXPECT_NE(r.err.find("kestrova-ctl: Bluetooth off: the Bluetooth service (org.bluez) is not running\n"),
              std::string::npos)
        << r.err;
}

TEST(BluezAbsent, NoSystemBusIsBluetoothOff)
{
    TempDir dir;
    const QByteArray before = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    const bool wasSet = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str());
    {
        AdapterRig rig;
        EXPECT_EQ(rig.port.state(), BluezState::NoSystemBus);
        EXPECT_FALSE(rig.port.start([](const DeviceChange&) {}));
        expectBluetoothOff(rig);
    }
    if (wasSet)
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", before);
    else
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

} // namespace
} // namespace kestrova::test
