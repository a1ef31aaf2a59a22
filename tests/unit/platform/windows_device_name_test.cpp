#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/udev/device_name.h"

namespace kestrova {
namespace {

constexpr const char* kUsbPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
constexpr const char* kOtherUsbPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3";
constexpr const char* kUsbClass = "#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr const char* kHidClass = "#{4d1e55b2-f16f-11cf-88cb-001111000030}";

SysfsDeviceValues usbDevice(const char* vendor, const char* product, const char* path = kUsbPath)
{
    SysfsDeviceValues v;
    v.subsystem = "usb";
    v.devtype = "usb_device";
    v.sysname = "1-2";
    v.idVendor = vendor;
    v.idProduct = product;
    v.usbDevicePath = path;
    return v;
}

SysfsDeviceValues usbNode(const char* hidId, const char* interfaceNumber, const char* node,
                          const char* path = kUsbPath)
{
    SysfsDeviceValues v;
    v.subsystem = "hidraw";
    v.sysname = node;
    v.hidId = hidId;
    v.interfaceNumber = interfaceNumber;
    v.usbDevicePath = path;
    v.hidDevicePath = std::string(path) + ":1.1/0003:1D57:FA60.0003";
    return v;
}

struct NameCase {
    const char* label;
    SysfsDeviceValues values;
    std::string prefix;              // empty: no name at all
    std::vector<std::string> inside; // what the device-change handlers look for, and more
    std::string suffix;
};

std::vector<NameCase> nameCases()
{
    SysfsDeviceValues removedUsb = usbDevice("", "");
    removedUsb.product = "1d57/fa65/100";

    SysfsDeviceValues bluetooth;
    bluetooth.subsystem = "hidraw";
    bluetooth.sysname = "hidraw7";
    bluetooth.hidId = "0005:0000045E:00000403";
    bluetooth.hidUniq = "d4:f1:a8:c2:b3:e0";
    bluetooth.hidDevicePath = "/sys/devices/virtual/misc/uhid/0005:045E:0403.0007";

    SysfsDeviceValues nodeWithoutHidId = usbNode("", "02", "hidraw5");
    nodeWithoutHidId.idVendor = "1d57";
    nodeWithoutHidId.idProduct = "2403";

    SysfsDeviceValues usbInterface = usbDevice("1d57", "fa60");
    usbInterface.devtype = "usb_interface";

    SysfsDeviceValues spaced = usbDevice(" 1d57\n", "fa60\n");

    return {
        {"2.4 GHz receiver", usbDevice("1d57", "fa60"), "\\\\?\\USB#VID_1D57&PID_FA60#5&", {"VID_1D57", "PID_FA60", "&0&1-2#"}, kUsbClass},
        {"4 kHz companion chip", usbDevice("331a", "5043"), "\\\\?\\USB#VID_331A&PID_5043#5&", {"VID_331A", "PID_5043"}, kUsbClass},
        {"USB device removed, ids from its uevent", removedUsb, "\\\\?\\USB#VID_1D57&PID_FA65#5&", {"VID_1D57", "PID_FA65"}, kUsbClass},
        {"receiver HID node", usbNode("0003:00001D57:0000FA60", "01", "hidraw3"), "\\\\?\\HID#VID_1D57&PID_FA60&MI_01#7&", {"VID_1D57", "PID_FA60", "&0&HIDRAW3#"}, kHidClass},
        {"4 kHz HID node, lower-case id", usbNode("0003:00001d57:0000fa65", "00", "hidraw4"), "\\\\?\\HID#VID_1D57&PID_FA65&MI_00#7&", {"VID_1D57", "PID_FA65"}, kHidClass},
        {"Bluetooth HID node", bluetooth, "\\\\?\\HID#{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&02045E_PID&0403_REV&0000_D4F1A8C2B3E0#9&", {"VID&02045E", "PID&0403", "&0&HIDRAW7#"}, kHidClass},
        {"HID node without HID_ID", nodeWithoutHidId, "\\\\?\\HID#VID_1D57&PID_2403&MI_02#7&", {"VID_1D57", "PID_2403"}, kHidClass},
        {"blanks around sysfs values", spaced, "\\\\?\\USB#VID_1D57&PID_FA60#", {}, kUsbClass},
        {"USB interface", usbInterface, "", {}, ""},
        {"HID node with unreadable ids", usbNode("garbage", "01", "hidraw3"), "", {}, ""},
        {"USB device without ids", usbDevice("", ""), "", {}, ""},
    };
}

TEST(WindowsDeviceName, IsBuiltInTheFormTheHandlersTest)
{
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(c.label);
        const std::string name = windowsDeviceName(c.values);
        if (c.prefix.empty()) {
            EXPECT_EQ(name, "");
            continue;
        }
        EXPECT_EQ(name.rfind(c.prefix, 0), 0u) << name;
        for (const std::string& part : c.inside)
            EXPECT_NE(name.find(part), std::string::npos) << part << " in " << name;
        ASSERT_GE(name.size(), c.suffix.size());
        EXPECT_EQ(name.substr(name.size() - c.suffix.size()), c.suffix) << name;
    }
}

// The eight hex digits of the instance part ("#7&XXXXXXXX&0&..."): they stand for the device.
std::string devicePiece(const std::string& name)
{
    std::smatch m;
    if (!std::regex_search(name, m, std::regex("#[579]&([0-9A-F]{8})&0&")))
        return {};
    return m[1];
}

TEST(WindowsDeviceName, NodesOfOneReceiverShareTheirDevicePieceAndOthersDoNot)
{
    const std::string input = windowsDeviceName(usbNode("0003:00001D57:0000FA60", "01", "hidraw3"));
    const std::string output = windowsDeviceName(usbNode("0003:00001D57:0000FA60", "01", "hidraw4"));
    const std::string other = windowsDeviceName(usbNode("0003:00001D57:0000FA60", "01", "hidraw5", kOtherUsbPath));

    ASSERT_FALSE(devicePiece(input).empty()) << input;
    EXPECT_EQ(devicePiece(input), devicePiece(output));
    EXPECT_NE(devicePiece(input), devicePiece(other));
    // Names of distinct nodes must differ, or a removal would clear the wrong collection.
    EXPECT_NE(input, output);
}

TEST(WindowsDeviceName, ParsesTheKernelsHidId)
{
    struct Case {
        const char* text;
        std::optional<HidIds> ids;
    };
    const Case cases[] = {
        {"0003:00001D57:0000FA60", HidIds{3, 0x1D57, 0xFA60}},
        {"0005:0000045E:00000403\n", HidIds{5, 0x045E, 0x0403}},
        {"0003:1d57:fa65", HidIds{3, 0x1D57, 0xFA65}},
        {"0003:00001D57", std::nullopt},
        {"0003:000123456:0001", std::nullopt},
        {"0003:00001D57:0000FA60x", std::nullopt},
        {"", std::nullopt},
        {"zz:1:2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ids = parseHidId(c.text);
        ASSERT_EQ(ids.has_value(), c.ids.has_value());
        if (ids) {
            EXPECT_EQ(ids->bus, c.ids->bus);
            EXPECT_EQ(ids->vendorId, c.ids->vendorId);
            EXPECT_EQ(ids->productId, c.ids->productId);
        }
    }
}

} // namespace
} // namespace kestrova
