#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/hidapi/hidraw_access.h"
#include "protocol/device_ids.h"
#include "platform/hidapi/hidraw_hid_api.h"
#include "sim/virtual_clock.h"
#include "support/recording_ports.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// A vendor id no device carries (0xFFFF is reserved), so the list is empty on any machine.
constexpr std::uint16_t kNobodysVendor = 0xFFFF;

TEST(HidrawHidApi, EnumerationWithoutDevicesReturnsNothingAndDoesNotFail)
{
    HidrawHidApi hid;
    ASSERT_EQ(hid.init(), 0);
    EXPECT_TRUE(hid.enumerate(kNobodysVendor, 0xFFFE).empty());
    EXPECT_TRUE(hid.enumerate(kNobodysVendor, 0).empty());

    // Whatever this machine has: every entry is a hidraw node with a key of its own device.
    for (const HidDeviceInfo& d : hid.enumerate(0, 0)) {
        SCOPED_TRACE(d.path);
        EXPECT_EQ(d.path.rfind("/dev/hidraw", 0), 0u);
        EXPECT_FALSE(d.instanceKey.empty());
    }
}

TEST(HidrawHidApi, AMissingNodeDoesNotOpenAndSaysWhy)
{
    HidrawHidApi hid;
    ASSERT_EQ(hid.init(), 0);
    EXPECT_EQ(hid.openPath("/dev/hidraw-that-is-not-there"), 0u);
    EXPECT_EQ(hid.lastOpenError(), ENOENT);
    EXPECT_EQ(hid.openPath("virtual-hid/receiver0/1.1"), 0u); // not a node at all
    EXPECT_EQ(hid.lastOpenError(), ENOENT);

    // Calls on "no handle", or on a handle that was closed or never given out (a stale copy
    // held by another thread), fail like hidapi's instead of touching memory.
    std::uint8_t buffer[8]{};
    for (HidHandle stale : {HidHandle{0}, HidHandle{1}, HidHandle{0xDEADBEEF}}) {
        EXPECT_LT(hid.read(stale, buffer), 0);
        EXPECT_LT(hid.readTimeout(stale, buffer, 0), 0);
        EXPECT_LT(hid.write(stale, buffer), 0);
        EXPECT_LT(hid.sendFeatureReport(stale, buffer), 0);
        EXPECT_LT(hid.getFeatureReport(stale, buffer), 0);
        EXPECT_LT(hid.setNonblocking(stale, true), 0);
        hid.close(stale);
    }
}

TEST(HidrawAccess, APermissionErrorIsOneLineWithTheExactFix)
{
    for (const int error : {EACCES, EPERM}) {
        SCOPED_TRACE(error);
        const std::string text = hidrawOpenFailureText("/dev/hidraw3", error, "/usr/lib/udev/rules.d/70-kestrova.rules");
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        for (const char* part : {"/dev/hidraw3", "permission denied", "Install the kestrova package",
                                 "install -m 644 /usr/lib/udev/rules.d/70-kestrova.rules /etc/udev/rules.d/",
                                 "udevadm control --reload-rules && udevadm trigger"})
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    const std::string missing = hidrawOpenFailureText("/dev/hidraw9", ENOENT, "rule");
    EXPECT_NE(missing.find("/dev/hidraw9"), std::string::npos);
    EXPECT_EQ(missing.find("udev"), std::string::npos) << "a missing node is not a permission problem";
}

// Nodes of the mouse that refuse opening, through the real open(2): a file without read or
// write permission stands in for a hidraw node. Root may open anything, so the check then runs
// in a child process that has become "nobody".
TEST(HidrawAccess, ANodeThatRefusesOpeningGivesOneLinePerNode)
{
    test::TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    const fs::path locked = dir / "hidraw-locked";
    const fs::path usable = dir / "hidraw-usable";
    std::ofstream(locked) << "";
    std::ofstream(usable) << "";
    fs::permissions(locked, fs::perms::none, fs::perm_options::replace);
    fs::permissions(usable, fs::perms::all, fs::perm_options::replace);

    VirtualClock clock;
    test::CallLog log(clock);
    test::RecordingHid hid(log);
    // The 2.4 GHz receiver lists its node once per collection; the cable's node opens; the
    // Bluetooth node (reached through the Bluetooth service) and an unrelated device's node are
    // never tried.
    hid.devices = {{locked.string(), 0x1D57, 0xFA60, 0xFF00, 1, 0, "usb1/1-2"},
                   {locked.string(), 0x1D57, 0xFA60, 0x000C, 1, 0, "usb1/1-2"},
                   {usable.string(), 0x1D57, 0x2403, 0xFF00, 1, 2, "usb1/1-3"},
                   {(dir / "hidraw-bluetooth").string(), 0x045E, 0x0403, 0xFF00, 1, -1, "d4:f1:a8:c2:b3:e0"},
                   {(dir / "other-device").string(), 0x046D, 0xC077, 1, 2, 0, "usb1/1-4"}};

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        bool ok = true;
        if (::geteuid() == 0)
            ok = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        std::string out = ok ? "" : "could not become nobody";
        for (const std::string& line : nodeAccessProblems(hid, kMouseVendorId, kMouseProductIds))
            out += line + "\n";
        const bool written = ::write(pipeFds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string expected =
        hidrawOpenFailureText(locked.string(), EACCES, udevRuleSource()) + "\n";
    EXPECT_EQ(out, expected);
}

} // namespace
} // namespace kestrova
