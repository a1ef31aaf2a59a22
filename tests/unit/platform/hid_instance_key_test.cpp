#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/hidapi/hid_instance_key.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

TEST(HidInstanceKey, PathsThatAreNoHidrawNodeHaveNoKey)
{
    test::TempDir dir;
    const auto plainFile = dir / "hidraw0";
    std::ofstream(plainFile) << "not a device";

    for (const std::string& path : {std::string("/dev/hidraw-that-is-not-there"), plainFile.string(),
                                   std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(hidrawNodeInstanceKey(path), "");
    }
}

} // namespace
} // namespace kestrova

namespace kestrova {
namespace {

// The interfaces of one USB device share a physical path up to their "/inputN".
TEST(HidInstanceKey, PhysicalPathsLoseOnlyTheirInterface)
{
    const std::pair<std::string, std::string> cases[] = {
        {"usb-0000:00:14.0-2/input1", "usb-0000:00:14.0-2"},
        {"usb-0000:00:14.0-2/input0", "usb-0000:00:14.0-2"},
        {"usb-0000:00:14.0-2/input12", "usb-0000:00:14.0-2"},
        {"usb-0000:00:14.0-2", "usb-0000:00:14.0-2"},
        {"usb-0000:00:14.0-2/inputx", "usb-0000:00:14.0-2/inputx"}, // not an interface number
        {"usb-0000:00:14.0-2/input", "usb-0000:00:14.0-2/input"},
        {"/input1", "/input1"}, // nothing would be left
        {"", ""},
    };
    for (const auto& [phys, device] : cases) {
        SCOPED_TRACE(phys);
        EXPECT_EQ(physicalDeviceOf(phys), device);
    }
}

} // namespace
} // namespace kestrova
