/*
 * Feeds hand-made uevents to UeventChanges and checks which become a DeviceChange and with what
 * contents. An arrival takes its ids, node and USB path from the sysfs values. A removal comes
 * when most of those are gone, so it is described from what an earlier add or remember() stored
 * under the same device path. The order of calls on one object therefore matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/udev/uevent_changes.h"
#include "support/device_change_text.h"

namespace kestrova {
namespace {

constexpr const char* kReceiverPath = "/devices/pci0000:00/0000:00:14.0/usb1/1-2";
constexpr const char* kInputNodePath = "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:1D57:FA60.0003/hidraw/hidraw3";

SysfsDeviceValues receiver()
{
    SysfsDeviceValues v;
    v.subsystem = "usb";
    v.devtype = "usb_device";
    v.idVendor = "1d57";
    v.idProduct = "fa60";
    v.usbDevicePath = std::string("/sys") + kReceiverPath;
    return v;
}

SysfsDeviceValues inputNode()
{
    SysfsDeviceValues v;
    v.subsystem = "hidraw";
    v.devnode = "/dev/hidraw3";
    // Bus, vendor and product in hex: the arrival expected from this is kBusUsb, 0x1D57 and
    // 0xFA60.
    v.hidId = "0003:00001D57:0000FA60";
    v.usbDevicePath = std::string("/sys") + kReceiverPath;
    return v;
}

// What a removal uevent still says once sysfs has gone.
SysfsDeviceValues removedNode()
{
    SysfsDeviceValues v;
    v.subsystem = "hidraw";
    v.devnode = "/dev/hidraw3";
    return v;
}

TEST(UeventChanges, ARemovalCarriesWhatTheDeviceArrivedWith)
{
    UeventChanges changes;
    const auto arrival = changes.onUevent("add", kInputNodePath, inputNode());
    ASSERT_TRUE(arrival.has_value());
    EXPECT_EQ(*arrival, (DeviceChange{DeviceEvent::Arrival, 0x1D57, 0xFA60, kBusUsb, "/dev/hidraw3",
                                      std::string("/sys") + kReceiverPath}));

    // These values hold no ids and no USB path, so the match rests on kInputNodePath being the
    // path of the add.
    const auto removal = changes.onUevent("remove", kInputNodePath, removedNode());
    ASSERT_TRUE(removal.has_value());
    DeviceChange expected = *arrival;
    expected.event = DeviceEvent::Removal;
    EXPECT_EQ(*removal, expected);

    // Forgotten once removed: a second removal has nothing left to describe it by.
    EXPECT_FALSE(changes.onUevent("remove", kInputNodePath, removedNode()).has_value());
}

TEST(UeventChanges, DevicesPresentAtStartAreDescribedWhenRemoved)
{
    UeventChanges changes;
    // Takes the place of an add: without it, this removal, which has neither ids nor product,
    // could not be described.
    changes.remember(kReceiverPath, receiver());
    SysfsDeviceValues gone;
    gone.subsystem = "usb";
    gone.devtype = "usb_device";
    const auto removal = changes.onUevent("remove", kReceiverPath, gone);
    ASSERT_TRUE(removal.has_value());
    EXPECT_EQ(*removal, (DeviceChange{DeviceEvent::Removal, 0x1D57, 0xFA60, kBusUsb, "", std::string("/sys") + kReceiverPath}));
}

TEST(UeventChanges, OnlyArrivalsAndRemovalsOfKnownDevicesAreHandedOn)
{
    // Keeps the receiver's valid ids, so the devtype alone decides that it is dropped.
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
        std::optional<DeviceEvent> event;
    };
    // The two unknown removals differ in product: the USB one still names its ids and is handed
    // on, the node has none and is not.
    const std::vector<Case> cases = {
        {"bind", "bind", inputNode(), std::nullopt},
        {"change", "change", inputNode(), std::nullopt},
        {"USB interface", "add", usbInterface, std::nullopt},
        {"node without ids", "add", removedNode(), std::nullopt},
        {"unknown node removed", "remove", removedNode(), std::nullopt},
        {"unknown USB device removed", "remove", unknownUsbRemoval, DeviceEvent::Removal},
        {"USB device", "add", receiver(), DeviceEvent::Arrival},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new object for each case, because all share one path and a stored arrival would make a
        // later removal known.
        UeventChanges changes;
        const auto change = changes.onUevent(c.action, "/devices/x", c.values);
        ASSERT_EQ(change.has_value(), c.event.has_value());
        if (change) {
            EXPECT_EQ(change->event, *c.event);
        }
    }
}

} // namespace
} // namespace kestrova
