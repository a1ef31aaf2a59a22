// Who may open the mouse's nodes in the guest: the project's udev rule tags every node of every
// connection for the seat's user, and a user without access is told the exact fix.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "kernel_rig.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;

std::string sysfsPathOf(const std::string& node) { return "/sys/class/hidraw/" + fs::path(node).filename().string(); }

// The tags this run of the rules gave (TAGS keeps those of earlier runs too).
bool taggedForTheSeat(const std::string& udevadmOutput)
{
    const auto at = udevadmOutput.find("\nCURRENT_TAGS=");
    if (at == std::string::npos)
        return false;
    const std::string line = udevadmOutput.substr(at + 1, udevadmOutput.find('\n', at + 1) - at - 1);
    return line.find(":uaccess:") != std::string::npos;
}

class Permissions : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(data);
        fs::permissions(data, fs::perms::all);
        ::setenv("KESTROVA_DATA_DIR", data.c_str(), 1);
        ASSERT_TRUE(rig.ready()) << rig.error();
    }

    test::TempDir dir;
    fs::path data = dir / "Data";
    test::UhidRig rig{{Link::Cable, Link::Receiver24, Link::Receiver4kA, Link::Bluetooth},
                      ReceiverLayout::DevicePerCollection};
};

TEST_F(Permissions, TheRuleTagsEveryNodeOfEveryConnectionForTheSeat)
{
    const auto nodes = test::mouseNodes();
    ASSERT_EQ(nodes.size(),
              test::nodeCount({Link::Cable, Link::Receiver24, Link::Receiver4kA, Link::Bluetooth},
                              ReceiverLayout::DevicePerCollection));
    for (const std::string& node : nodes) {
        SCOPED_TRACE(node);
        const ProgramResult with = test::runProgram("/usr/bin/udevadm", {"test", "--action=add", sysfsPathOf(node)});
        EXPECT_TRUE(taggedForTheSeat(with.out)) << with.out << with.err;
        // Without the project's rule nothing else gives the node to the seat's user.
        const ProgramResult without = test::runProgram(
            "/usr/bin/unshare", {"--mount", "/bin/sh", "-c",
                                 "mount -t tmpfs none /etc/udev/rules.d && udevadm test --action=add " + sysfsPathOf(node)});
        EXPECT_FALSE(taggedForTheSeat(without.out)) << without.out << without.err;
    }
}

TEST_F(Permissions, AUserWithoutAccessIsToldTheExactFix)
{
    // No seat manager runs in the guest, so the nodes stay root's.
    const ProgramResult list = test::runCtlAsNobody({"list"});
    EXPECT_EQ(list.exitCode, 13) << list.out << list.err;
    EXPECT_NE(list.err.find("Cannot open /dev/hidraw"), std::string::npos) << list.err;
    // The rule file the message names is there to be installed.
    const std::string install = "install -m 644 ";
    const auto at = list.err.find(install);
    ASSERT_NE(at, std::string::npos) << list.err;
    const auto start = at + install.size();
    const std::string rule = list.err.substr(start, list.err.find(' ', start) - start);
    EXPECT_TRUE(fs::is_regular_file(rule)) << rule;
    EXPECT_EQ(fs::path(rule).filename(), "70-kestrova.rules");
}

} // namespace
} // namespace kestrova
