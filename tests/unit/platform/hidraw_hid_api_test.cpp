#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/hidapi/hid_instance_key.h"
#include "platform/hidapi/hidraw_access.h"
#include "platform/hidapi/hidraw_hid_api.h"

namespace kestrova {
namespace {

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
        EXPECT_FALSE(hidInstanceKey(d.path).empty());
    }
}

TEST(HidrawHidApi, AMissingNodeDoesNotOpenAndSaysWhy)
{
    HidrawHidApi hid;
    ASSERT_EQ(hid.init(), 0);
    EXPECT_EQ(hid.openPath("/dev/hidraw-that-is-not-there"), 0u);
    EXPECT_EQ(hid.lastOpenError(), ENOENT);
    EXPECT_EQ(hid.openPath("\\\\?\\hid#vid_1d57&pid_fa60#7&1&0&0#{x}"), 0u);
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

TEST(HidrawAccess, PermissionErrorsNameTheNodeAndTheUdevRule)
{
    for (const int error : {EACCES, EPERM}) {
        SCOPED_TRACE(error);
        const std::string text = hidrawOpenFailureText("/dev/hidraw3", error);
        EXPECT_NE(text.find("/dev/hidraw3"), std::string::npos) << text;
        EXPECT_NE(text.find("packaging/70-kestrova.rules"), std::string::npos) << text;
        EXPECT_NE(text.find("/etc/udev/rules.d/"), std::string::npos) << text;
        EXPECT_NE(text.find("udevadm control --reload-rules"), std::string::npos) << text;
        EXPECT_NE(text.find("plug it in again"), std::string::npos) << text;
    }
    const std::string missing = hidrawOpenFailureText("/dev/hidraw9", ENOENT);
    EXPECT_NE(missing.find("/dev/hidraw9"), std::string::npos);
    EXPECT_EQ(missing.find("udev"), std::string::npos) << "a missing node is not a permission problem";
}

TEST(HidrawAccess, ProbingANodeReportsOnlyFailures)
{
    EXPECT_EQ(hidrawOpenProblem("/dev/null"), std::nullopt);
    const auto problem = hidrawOpenProblem("/dev/hidraw-that-is-not-there");
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("/dev/hidraw-that-is-not-there"), std::string::npos);
}

} // namespace
} // namespace kestrova
