#include <gtest/gtest.h>

#include <string>

#include "platform/hidapi/hidraw_collection_naming.h"
#include "platform/udev/device_name.h"

namespace kestrova {
namespace {

SysfsDeviceValues node(const char* sysname, const char* hidId)
{
    SysfsDeviceValues v;
    v.subsystem = "hidraw";
    v.sysname = sysname;
    v.hidId = hidId;
    v.interfaceNumber = "01";
    v.usbDevicePath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
    return v;
}

// The names are the ones UdevDeviceEvents announces; the paths the ones HidrawHidApi lists.
TEST(HidrawCollectionNaming, ARemovalNamesTheCollectionsOfItsNodeOnly)
{
    SysfsDeviceValues receiver;
    receiver.subsystem = "usb";
    receiver.devtype = "usb_device";
    receiver.sysname = "1-2";
    receiver.idVendor = "1d57";
    receiver.idProduct = "fa60";

    const std::string hidraw3 = windowsDeviceName(node("hidraw3", "0003:00001D57:0000FA60"));
    const std::string hidraw31 = windowsDeviceName(node("hidraw31", "0003:00001D57:0000FA60"));
    const std::string bluetooth7 = windowsDeviceName(node("hidraw7", "0005:0000045E:00000403"));
    const std::string windowsPath =
        "\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col02#7&2a7b3c4d&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030}";

    struct Case {
        std::string path;
        std::string name;
        bool names;
    };
    const Case cases[] = {
        {"/dev/hidraw3", hidraw3, true},
        {"/dev/hidraw3", upperAscii(hidraw3), true},
        {"/dev/hidraw3", hidraw31, false},
        {"/dev/hidraw31", hidraw3, false},
        {"/dev/hidraw7", bluetooth7, true},
        {"/dev/hidraw3", windowsDeviceName(receiver), false}, // the USB device, not a node
        {"/dev/hidraw3", "", false},
        {"", hidraw3, false},
        {windowsPath, upperAscii(windowsPath), true},
        {windowsPath, hidraw3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " / " + c.name);
        EXPECT_EQ(hidrawNamesCollection(c.path, c.name), c.names);
    }
}

TEST(HidrawCollectionNaming, PairsWindowsPathsByTheirFifthPiece)
{
    const CollectionNaming naming = hidrawCollectionNaming();
    const std::string input =
        "\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col01#7&2a7b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    const std::string output =
        "\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col02#7&2a7b3c4d&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    EXPECT_EQ(naming.instanceKey(input), "2a7b3c4d");
    EXPECT_EQ(naming.instanceKey(input), naming.instanceKey(output));
    EXPECT_TRUE(naming.namesCollection(output, upperAscii(output)));
}

} // namespace
} // namespace kestrova
