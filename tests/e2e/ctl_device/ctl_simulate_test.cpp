// kestrova-ctl against the virtual mouse in real time: these runs take the protocol's real
// pauses (seconds each), so they are few.
#include <gtest/gtest.h>

#include "profiles/profile_file.h"
#include "support/changed_profile.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

using test::runProgram;

struct CtlSimulate : ::testing::TestWithParam<const char*> {
    test::TempDir dir;
    std::string file = (dir / "changed.pro").string();
    CtlSimulate() { EXPECT_TRUE(writeProfileFile(test::diskFiles(), file, test::everySettingChanged())); }
};

TEST_P(CtlSimulate, ApplyIsVerifiedByTheReadBack)
{
    const auto r = runProgram(KESTROVA_CTL_PATH, {"apply", file, "--verify", std::string("--simulate=") + GetParam()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "verified\n") << r.err;
}

INSTANTIATE_TEST_SUITE_P(Connections, CtlSimulate, ::testing::Values("cable", "2.4g"),
                         [](const auto& c) { return std::string(c.param == std::string("2.4g") ? "receiver24" : c.param); });

// Bluetooth cannot set the polling rate: a profile whose rate the mouse does not have is not
// verified, and says so with its own exit code; one whose rate the mouse has is. The same when
// the receiver goes in the middle of the apply and Bluetooth takes over.
TEST(CtlSimulateBluetooth, ThePollingRateIsNamedWhenTheLinkCannotSetIt)
{
    struct Case {
        const char* simulate;
        const char* fault;
        std::int32_t polling; // the virtual mouse runs at 1000/s (option 3)
        int exitCode;
    };
    const Case cases[] = {
        {"ble", "", 1, 14},
        {"ble", "", 3, 0},
        {"2.4g,ble", "fault unplug-mid-write 2", 1, 14},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.simulate) + " " + c.fault + " polling " + std::to_string(c.polling));
        ProfileConfig profile = test::everySettingChanged();
        profile.pollingRate = c.polling;
        const std::string file = (dir / "ble.pro").string();
        ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, profile));
        std::vector<std::string> args{"apply", file, "--verify", std::string("--simulate=") + c.simulate};
        if (*c.fault)
            args.push_back(std::string("--sim=") + c.fault);
        const auto r = runProgram(KESTROVA_CTL_PATH, args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        if (c.exitCode == 0) {
            EXPECT_EQ(r.out, "verified\n") << r.err;
        } else {
            EXPECT_NE(r.err.find("polling rate cannot be set over Bluetooth"), std::string::npos) << r.err;
            EXPECT_EQ(r.out.find("verified"), std::string::npos) << r.out;
        }
    }
}

// An apply that does not reach the mouse is never reported as applied: each reason has its
// exit code and names itself.
TEST(CtlSimulateFaults, AnApplyThatDoesNotReachTheMouseSaysWhy)
{
    struct Case {
        const char* simulate;
        const char* fault; // empty: none
        int exitCode;
        const char* reason;
    };
    const Case cases[] = {
        {"cable", "fault fail-writes 25", 8, "the write failed on every attempt"},
        {"2.4g", "fault fail-writes on", 8, "the write failed on every attempt"},
        {"2.4g", "fault unplug-mid-write 2", 9, "disconnected during the write"},
        {"4k-a", "", 6, "4 kHz receiver cannot change settings"},
    };
    test::TempDir dir;
    const std::string file = (dir / "changed.pro").string();
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, test::everySettingChanged()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.simulate) + " " + c.fault);
        std::vector<std::string> args{"apply", file, "--verify", std::string("--simulate=") + c.simulate};
        if (*c.fault)
            args.push_back(std::string("--sim=") + c.fault);
        const auto r = runProgram(KESTROVA_CTL_PATH, args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("applied"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("verified"), std::string::npos) << r.out;
    }
}

// Answers that come late are waited for in every block (the delays themselves are covered on
// the virtual clock; this is the tool's own path in real time).
TEST(CtlSimulateFaults, LateAnswersAreStillVerified)
{
    test::TempDir dir;
    const std::string file = (dir / "changed.pro").string();
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, test::everySettingChanged()));
    const auto r =
        runProgram(KESTROVA_CTL_PATH, {"apply", file, "--verify", "--simulate=cable", "--sim=fault late-answers 1500"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "verified\n") << r.err;
}

TEST(CtlSimulateFaults, ListAndStatusOfAReceiverAndACable)
{
    // Every connection that is up, in the order the transport prefers them: the receiver too,
    // although the mouse charging on its cable takes the writes, and the cable while Bluetooth
    // does.
    const auto list = runProgram(KESTROVA_CTL_PATH, {"list", "--simulate=cable,2.4g"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "cable\n2.4g\n");
    const auto many = runProgram(KESTROVA_CTL_PATH, {"list", "--simulate=cable,2.4g,4k-a,ble"});
    EXPECT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(many.out, "cable\n2.4g\n4k-a\nble\n");
    // Over the cable the battery is the level the page shows, not "charging" until it comes.
    const auto cabled = runProgram(KESTROVA_CTL_PATH, {"status", "--json", "--simulate=cable"});
    EXPECT_EQ(cabled.exitCode, 0) << cabled.err;
    EXPECT_NE(cabled.out.find("\"battery\": 100,"), std::string::npos) << cabled.out;
    // Options go before the command as well as after it; JSON numbers are numbers.
    const auto status = runProgram(KESTROVA_CTL_PATH, {"--simulate=2.4g", "--json", "status"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_NE(status.out.find("\"connection\": \"2.4g\""), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("\"battery\": 100,"), std::string::npos) << status.out;
    ASSERT_FALSE(status.out.empty());
    EXPECT_EQ(status.out.back(), '\n');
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
