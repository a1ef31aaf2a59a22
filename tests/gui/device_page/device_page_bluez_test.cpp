// The program's window on the hardware backend, with the desktop's Bluetooth service played by
// the BlueZ stand-in: a mouse connected over Bluetooth at start is shown as such, and its
// disconnect takes the device page away, as it would for a cable.

#include <QStackedWidget>

#include "bluez/bluez_stand_in.h"
#include "device_page_rig.h"

namespace kestrova::test {
namespace {

TEST(DevicePageOverBluez, AMouseOnBluetoothComesAndGoesWithItsLink)
{
    if (const auto missing = bluezStandInMissing())
        GTEST_SKIP() << "no BlueZ stand-in: " << *missing;
    BluezStandIn bus;
    ASSERT_TRUE(bus.ok()) << bus.error();
    bus.addAdapter();
    const MouseObjects mouse = bus.addDevice(kMouseAddress, kMouseModalias, true);

    TempDir dir;
    ui::ResourceManager resources{skinFolder()};
    ShellSettings settings{SettingsFile(dir / "CONFIG.ini"),
                           AutostartEntry(dir / "autostart" / "kestrova.desktop", "/opt/kestrova/kestrova")};
    std::unique_ptr<DeviceBackend> backend = DeviceBackend::hardware();
    ASSERT_NE(backend->gatt(), nullptr);
    ProgramRuntime program(resources, ProgramParts{settings, *backend, dir.path(), "en_US.UTF-8", "https://kestrova.example/",
                                               [] {}, [](const QString&) {}, nullptr, nullptr});
    ASSERT_TRUE(program.start().ok());
    CMainWnd& window = *program.window();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
    settle();

    auto* ble = window.widget()->findChild<QWidget*>(QStringLiteral("ms_5_BLE"));
    auto* tabs = window.widget()->findChild<QStackedWidget*>(QStringLiteral("device_tab_switch"));
    ASSERT_NE(ble, nullptr);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(program.runtime()->mode().bleConnected.load());
    EXPECT_FALSE(ble->isHidden());
    EXPECT_EQ(tabs->currentIndex(), 5);

    bus.setConnected(mouse.device, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ble->isHidden(); }, 5000));
    EXPECT_FALSE(program.runtime()->mode().bleConnected.load());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == 0; }, 5000));
    program.shutdown();
}

} // namespace
} // namespace kestrova::test
