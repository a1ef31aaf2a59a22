#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/udev/device_change_names.h"

namespace kestrova {
namespace {

constexpr const char* kReceiverPath = "/devices/pci0000:00/0000:00:14.0/usb1/1-2";
constexpr const char* kInputNodePath = "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:1D57:FA60.0003/hidraw/hidraw3";

SysfsDeviceValues receiver()
{
    SysfsDeviceValues v;
    v.subsystem = "usb";
    v.devtype = "usb_device";
    v.sysname = "1-2";
    v.idVendor = "1d57";
    v.idProduct = "fa60";
    v.usbDevicePath = std::string("/sys") + kReceiverPath;
    return v;
}

SysfsDeviceValues inputNode()
{
    SysfsDeviceValues v;
    v.subsystem = "hidraw";
    v.sysname = "hidraw3";
    v.hidId = "0003:00001D57:0000FA60";
    v.interfaceNumber = "01";
    v.usbDevicePath = std::string("/sys") + kReceiverPath;
    return v;
}

// What a removal uevent still says once sysfs has gone.
SysfsDeviceValues removedNode()
{
    SysfsDeviceValues v;
    v.subsystem = "hidraw";
    v.sysname = "hidraw3";
    return v;
}

TEST(DeviceChangeNames, ARemovalCarriesTheNameTheDeviceArrivedWith)
{
    DeviceChangeNames names;
    const auto arrival = names.onUevent("add", kInputNodePath, inputNode());
    ASSERT_TRUE(arrival.has_value());
    EXPECT_EQ(arrival->event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(arrival->deviceType, DBT_DEVTYP_DEVICEINTERFACE);
    EXPECT_NE(arrival->name.find("VID_1D57&PID_FA60"), std::string::npos) << arrival->name;

    const auto removal = names.onUevent("remove", kInputNodePath, removedNode());
    ASSERT_TRUE(removal.has_value());
    EXPECT_EQ(removal->event, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(removal->name, arrival->name);

    // Forgotten once removed: a second removal has nothing left to name.
    EXPECT_FALSE(names.onUevent("remove", kInputNodePath, removedNode()).has_value());
}

TEST(DeviceChangeNames, DevicesPresentAtStartAreNamedWhenRemoved)
{
    DeviceChangeNames names;
    names.remember(kReceiverPath, receiver());
    SysfsDeviceValues gone;
    gone.subsystem = "usb";
    gone.devtype = "usb_device";
    const auto removal = names.onUevent("remove", kReceiverPath, gone);
    ASSERT_TRUE(removal.has_value());
    EXPECT_EQ(removal->name.rfind("\\\\?\\USB#VID_1D57&PID_FA60#", 0), 0u) << removal->name;
}

TEST(DeviceChangeNames, OnlyArrivalsAndRemovalsOfNamedDevicesAreHandedOn)
{
    SysfsDeviceValues usbInterface = receiver();
    usbInterface.devtype = "usb_interface";
    SysfsDeviceValues unknownUsbRemoval;
    unknownUsbRemoval.subsystem = "usb";
    unknownUsbRemoval.devtype = "usb_device";
    unknownUsbRemoval.product = "331a/5043/100"; // the kernel still sends it with the removal

    struct Case {
        const char* label;
        const char* action;
        SysfsDeviceValues values;
        std::optional<unsigned> event;
    };
    const std::vector<Case> cases = {
        {"bind", "bind", inputNode(), std::nullopt},
        {"change", "change", inputNode(), std::nullopt},
        {"USB interface", "add", usbInterface, std::nullopt},
        {"node without ids", "add", removedNode(), std::nullopt},
        {"unknown node removed", "remove", removedNode(), std::nullopt},
        {"unknown USB device removed", "remove", unknownUsbRemoval, DBT_DEVICEREMOVECOMPLETE},
        {"USB device", "add", receiver(), DBT_DEVICEARRIVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeviceChangeNames names;
        const auto change = names.onUevent(c.action, "/devices/x", c.values);
        ASSERT_EQ(change.has_value(), c.event.has_value());
        if (change) {
            EXPECT_EQ(change->event, *c.event);
            EXPECT_FALSE(change->name.empty());
        }
    }
}

} // namespace
} // namespace kestrova
