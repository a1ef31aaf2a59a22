// kestrova-ctl against the virtual mouse in real time: these runs take the protocol's real
// pauses (seconds each), so they are few.
#include <gtest/gtest.h>

#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "protocol/button_functions.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

using test::runProgram;

// Every setting the read-back carries differs from the defaults the virtual mouse starts with.
ProfileConfig everySettingChanged()
{
    ProfileConfig c = defaultProfile(u"Changed");
    c.liftOffDistance = 1;
    c.rippleControl = 0;
    c.angleSnap = 1;
    c.motionSync = 0;
    c.stageEnabled = {1, 0, 1, 0, 1, 0, 1, 1};
    c.dpiValue = {2, 30, 77, 120, 301, 400, 519, 520};
    c.currentStage = 5;
    for (std::size_t i = 0; i < kStageCount; ++i)
        c.dpiColour[i] = Colour{static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(100 + i),
                                static_cast<std::uint8_t>(200 + i), 0};
    c.lightMode = 1;
    c.lightBrightness = 11;
    c.breathSpeed = 2;
    c.sleepTimer = 0x3C;
    c.lightColour = Colour{12, 34, 56, 0};
    c.lightOffTimer = 9;
    c.debounceTime = 7;
    c.pollingRate = 1;
    ButtonBinding& shortcut = buttonSlot(c, 2);
    shortcut.functionCode = kFunctionShortcut;
    shortcut.shortcutModifiers = kModifierCtrl;
    shortcut.shortcutKey = 6; // C
    return c;
}

struct CtlSimulate : ::testing::TestWithParam<const char*> {
    test::TempDir dir;
    std::string file = (dir / "changed.pro").string();
    CtlSimulate() { EXPECT_TRUE(writeProfileFile(file, everySettingChanged())); }
};

TEST_P(CtlSimulate, ApplyIsVerifiedByTheReadBack)
{
    const auto r = runProgram(KESTROVA_CTL_PATH, {"apply", file, "--verify", std::string("--simulate=") + GetParam()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "verified\n") << r.err;
}

INSTANTIATE_TEST_SUITE_P(Connections, CtlSimulate, ::testing::Values("cable", "2.4g", "ble"),
                         [](const auto& c) { return std::string(c.param == std::string("2.4g") ? "receiver24" : c.param); });

TEST(CtlSimulateFaults, FailedWritesShowAsDifferences)
{
    test::TempDir dir;
    const std::string file = (dir / "changed.pro").string();
    ASSERT_TRUE(writeProfileFile(file, everySettingChanged()));
    // Five reports, five attempts each over the cable: every write of the apply fails, the
    // read-back afterwards works.
    const auto r = runProgram(KESTROVA_CTL_PATH,
                              {"apply", file, "--verify", "--simulate=cable", "--sim=fault fail-writes 25"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("dpiValue[0]: applied 2, mouse has 16"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pollingRate: applied 1, mouse has 3"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("differs from the profile"), std::string::npos) << r.err;
}

TEST(CtlSimulateFaults, ListAndStatusOfAReceiverAndACable)
{
    const auto list = runProgram(KESTROVA_CTL_PATH, {"list", "--simulate=cable,2.4g"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The cable comes first, in the order the transport prefers the connections.
    EXPECT_EQ(list.out.substr(0, 6), "cable\n") << list.out;
    const auto status = runProgram(KESTROVA_CTL_PATH, {"status", "--json", "--simulate=2.4g"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_NE(status.out.find("\"connection\": \"2.4g\""), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("\"battery\": \"100%\""), std::string::npos) << status.out;
}

TEST(CtlSimulateFaults, BadSimulateValuesAreUsageErrors)
{
    const auto r = runProgram(KESTROVA_CTL_PATH, {"list", "--simulate=usb3"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("usb3"), std::string::npos) << r.err;
    const auto sim = runProgram(KESTROVA_CTL_PATH, {"list", "--sim=state"});
    EXPECT_EQ(sim.exitCode, 2);
}

} // namespace
} // namespace kestrova
