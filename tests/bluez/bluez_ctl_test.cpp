// kestrova-ctl over Bluetooth through the adapter, against the stand-in with the virtual
// mouse behind it. These runs take the tool's real pauses (the subscription two seconds after
// the link is seen, half a second after each report), so they are few.

#include "bluez_fixture.h"
#include "mouse_on_bus.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

using BluezCtl = BluezFixture;

TEST_F(BluezCtl, ApplyIsVerifiedByTheReadBackOverBluetooth)
{
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, true);
    MouseOnBus bridge(standIn(), mouse);
    TempDir dir;
    ProfileConfig p = defaultProfile(u"Changed");
    p.dpiValue = {2, 30, 77, 120, 301, 400, 519, 520};
    p.stageEnabled = {1, 0, 1, 0, 1, 0, 1, 1};
    p.currentStage = 4;
    p.lightMode = 1;
    p.lightColour = Colour{12, 34, 56, 0};
    p.angleSnap = 1;
    const std::string file = (dir / "changed.pro").string();
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, p));

    const auto r = runProgram(KESTROVA_CTL_PATH, {"apply", file, "--verify"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "verified\n") << r.err;
    EXPECT_EQ(bridge.mouse.refusedCount(), 0);
    EXPECT_EQ(bridge.mouse.state().stages[6].dpi, 519 * 50);
    EXPECT_FALSE(bridge.calls(mouse.write, QStringLiteral("WriteValue")).empty());
}

TEST_F(BluezCtl, StatusNamesBluetoothAsTheConnection)
{
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, true);
    MouseOnBus bridge(standIn(), mouse);
    const auto r = runProgram(KESTROVA_CTL_PATH, {"status", "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"connection\": \"ble\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"bluetooth\": \"on\""), std::string::npos) << r.out;
}

} // namespace
} // namespace kestrova::test
