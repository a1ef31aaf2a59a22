#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/hidapi/hid_instance_key.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

TEST(HidInstanceKey, WindowsFormPathsKeepTheFifthAmpersandPiece)
{
    const std::string longPiece(300, 'k');
    struct Case {
        std::string path;
        std::string key;
    };
    const Case cases[] = {
        {"\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col02#7&2a7b3c4d&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030}",
         "2a7b3c4d"},
        {"\\\\?\\HID#VID_1D57&PID_FA65&MI_01&COL01#7&1A2B3C4D&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}",
         "1A2B3C4D"},
        {"a&&b&&&c&d&e&f", "e"},   // consecutive separators count as one
        {"&a&b&c&d&e", "e"},       // so does a leading one
        {"a&b&c&d", ""},           // fewer than five pieces
        {"a&b&c&d&", ""},
        {"", ""},
        {"a&b&c&d&" + longPiece + "&f", longPiece.substr(0, 260)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(hidInstanceKey(c.path), c.key);
    }
}

TEST(HidInstanceKey, LinuxPathsThatAreNoHidrawNodeHaveNoKey)
{
    test::TempDir dir;
    const auto plainFile = dir / "hidraw0";
    std::ofstream(plainFile) << "not a device";

    for (const std::string& path : {std::string("/dev/hidraw-that-is-not-there"), plainFile.string(),
                                   std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(hidInstanceKey(path), "");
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
