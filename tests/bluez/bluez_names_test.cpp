// How the adapter recognises the mouse's objects and names them for the transport: the names
// must pass the transport's filters and lead back to the object they came from.

#include <gtest/gtest.h>

#include "connection/bluez/bluez_names.h"
#include "protocol/ble_link.h"

namespace kestrova::bluez {
namespace {

TEST(BluezNames, ModaliasAndUuidsOfTheMouse)
{
    EXPECT_TRUE(isMouseModalias("usb:v045Ep0403d0001"));
    EXPECT_TRUE(isMouseModalias("usb:v045ep0403d0001"));
    EXPECT_FALSE(isMouseModalias("usb:v045Ep0404d0001"));
    EXPECT_FALSE(isMouseModalias("bluetooth:v045Ep0403d0001")); // vendor id from another source
    EXPECT_FALSE(isMouseModalias("usb:v045E"));
    EXPECT_EQ(modaliasRevision("usb:v045Ep0403d01a2"), "01A2");
    EXPECT_EQ(modaliasRevision("usb:v045Ep0403"), "0000");

    EXPECT_EQ(shortUuid("0000fee3-0000-1000-8000-00805f9b34fb"), std::optional<std::uint16_t>(0xFEE3));
    EXPECT_EQ(shortUuid("0000FEE4-0000-1000-8000-00805F9B34FB"), std::optional<std::uint16_t>(0xFEE4));
    // A vendor's own 128-bit UUID that merely holds the same digits is not the characteristic.
    EXPECT_FALSE(shortUuid("0000fee3-1234-5678-9abc-def012345678"));
    EXPECT_FALSE(shortUuid("1000fee3-0000-1000-8000-00805f9b34fb"));
    EXPECT_FALSE(shortUuid("fee3"));
}

TEST(BluezNames, AServiceNamePassesTheFiltersAndLeadsBackToItsObject)
{
    const MouseObject mouse{"d4:f1:a8:c2:b3:e0", "usb:v045Ep0403d0001"};
    const std::string object = "/org/bluez/hci0/dev_D4_F1_A8_C2_B3_E0/service0010";
    const std::string name = serviceName(mouse, "0000fee0-0000-1000-8000-00805f9b34fb", object);
    for (const char* part : {kBleVendorFilter, kBleProductFilter, "_D4F1A8C2B3E0#"})
        EXPECT_NE(name.find(part), std::string::npos) << part << " in " << name;
    EXPECT_EQ(hardwareIdOf(mouse.address), "BTHLE\\Dev_D4F1A8C2B3E0");
    EXPECT_EQ(objectPathOfServiceName(name), object);
    EXPECT_FALSE(objectPathOfServiceName("\\\\?\\BTHLEDevice#{0000fee0}_Dev_VID&02045E_PID&0403#8&2c4e6a1b&0&0009"));
}

} // namespace
} // namespace kestrova::bluez
