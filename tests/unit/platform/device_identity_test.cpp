#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/udev/device_identity.h"
#include "support/device_change_text.h"

namespace kestrova {
namespace {

constexpr const char* kUsbPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
constexpr const char* kOtherUsbPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3";

SysfsDeviceValues usbDevice(const char* vendor, const char* product, const char* path = kUsbPath)
{
    SysfsDeviceValues v;
    v.subsystem = "usb";
    v.devtype = "usb_device";
    v.devnode = "/dev/bus/usb/001/002";
    v.idVendor = vendor;
    v.idProduct = product;
    v.usbDevicePath = path;
    return v;
}

SysfsDeviceValues usbNode(const char* hidId, const char* node, const char* path = kUsbPath)
{
    SysfsDeviceValues v;
    v.subsystem = "hidraw";
    v.devnode = node;
    v.hidId = hidId;
    v.usbDevicePath = path;
    v.hidDevicePath = std::string(path) + ":1.1/0003:1D57:FA60.0003";
    return v;
}

struct IdentityCase {
    const char* label;
    SysfsDeviceValues values;
    std::optional<DeviceChange> change; // empty: not a device the handlers hear of
};

DeviceChange arrival(std::uint16_t vendor, std::uint16_t product, unsigned bus, std::string node, std::string key)
{
    return DeviceChange{DeviceEvent::Arrival, vendor, product, bus, std::move(node), std::move(key)};
}

std::vector<IdentityCase> identityCases()
{
    SysfsDeviceValues removedUsb = usbDevice("", "");
    removedUsb.product = "1d57/fa65/100";

    SysfsDeviceValues bluetooth;
    bluetooth.subsystem = "hidraw";
    bluetooth.devnode = "/dev/hidraw7";
    bluetooth.hidId = "0005:0000045E:00000403";
    bluetooth.hidUniq = "d4:f1:a8:c2:b3:e0";
    bluetooth.hidDevicePath = "/sys/devices/virtual/misc/uhid/0005:045E:0403.0007";

    SysfsDeviceValues withoutUsbOrAddress = bluetooth;
    withoutUsbOrAddress.hidUniq = "";

    SysfsDeviceValues nodeWithoutHidId = usbNode("", "/dev/hidraw5");
    nodeWithoutHidId.idVendor = "1d57";
    nodeWithoutHidId.idProduct = "2403";

    SysfsDeviceValues usbInterface = usbDevice("1d57", "fa60");
    usbInterface.devtype = "usb_interface";

    SysfsDeviceValues spaced = usbDevice(" 1d57\n", "fa60\n");

    return {
        // A whole USB device names no collection, whatever its own device node.
        {"2.4 GHz receiver", usbDevice("1d57", "fa60"), arrival(0x1D57, 0xFA60, kBusUsb, "", kUsbPath)},
        {"4 kHz companion chip", usbDevice("331a", "5043"), arrival(0x331A, 0x5043, kBusUsb, "", kUsbPath)},
        {"USB device removed, ids from its uevent", removedUsb, arrival(0x1D57, 0xFA65, kBusUsb, "", kUsbPath)},
        {"receiver HID node", usbNode("0003:00001D57:0000FA60", "/dev/hidraw3"),
         arrival(0x1D57, 0xFA60, kBusUsb, "/dev/hidraw3", kUsbPath)},
        {"4 kHz HID node, lower-case id", usbNode("0003:00001d57:0000fa65", "/dev/hidraw4"),
         arrival(0x1D57, 0xFA65, kBusUsb, "/dev/hidraw4", kUsbPath)},
        {"Bluetooth HID node", bluetooth, arrival(0x045E, 0x0403, kBusBluetooth, "/dev/hidraw7", "d4:f1:a8:c2:b3:e0")},
        {"node without USB device or address", withoutUsbOrAddress,
         arrival(0x045E, 0x0403, kBusBluetooth, "/dev/hidraw7", withoutUsbOrAddress.hidDevicePath)},
        {"HID node without HID_ID", nodeWithoutHidId, arrival(0x1D57, 0x2403, kBusUsb, "/dev/hidraw5", kUsbPath)},
        {"blanks around sysfs values", spaced, arrival(0x1D57, 0xFA60, kBusUsb, "", kUsbPath)},
        {"USB interface", usbInterface, std::nullopt},
        {"HID node with unreadable ids", usbNode("garbage", "/dev/hidraw3"), std::nullopt},
        {"USB device without ids", usbDevice("", ""), std::nullopt},
    };
}

TEST(DeviceIdentity, CarriesTheIdsBusNodeAndKeyTheHandlersDecideOn)
{
    for (const IdentityCase& c : identityCases()) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(describedDevice(c.values), c.change);
    }
}

TEST(DeviceIdentity, NodesOfOneReceiverShareTheirKeyAndOthersDoNot)
{
    const auto input = describedDevice(usbNode("0003:00001D57:0000FA60", "/dev/hidraw3"));
    const auto output = describedDevice(usbNode("0003:00001D57:0000FA60", "/dev/hidraw4"));
    const auto other = describedDevice(usbNode("0003:00001D57:0000FA60", "/dev/hidraw5", kOtherUsbPath));
    ASSERT_TRUE(input && output && other);
    EXPECT_EQ(input->instanceKey, output->instanceKey);
    EXPECT_NE(input->instanceKey, other->instanceKey);
    // Distinct nodes must stay distinct, or a removal would clear the wrong collection.
    EXPECT_NE(input->node, output->node);
}

TEST(DeviceIdentity, ParsesTheKernelsHidId)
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
