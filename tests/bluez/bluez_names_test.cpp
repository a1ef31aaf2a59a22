// How the adapter recognises the mouse's objects: its device by the ids in the modalias, its
// characteristics by their 16-bit UUID.

#include <gtest/gtest.h>

#include "connection/bluez/bluez_names.h"

namespace kestrova::bluez {
namespace {

TEST(BluezNames, IdsOfAModalias)
{
    const struct {
        const char* modalias;
        std::optional<ModaliasIds> ids;
        bool mouse;
    } cases[] = {
        {"usb:v045Ep0403d0001", ModaliasIds{0x045E, 0x0403}, true},
        {"usb:v045ep0403d0001", ModaliasIds{0x045E, 0x0403}, true},
        {"USB:V045EP0403", ModaliasIds{0x045E, 0x0403}, true},
        {"usb:v045Ep0404d0001", ModaliasIds{0x045E, 0x0404}, false},
        {"usb:v046DpC52Bd1201", ModaliasIds{0x046D, 0xC52B}, false},
        {"bluetooth:v045Ep0403d0001", std::nullopt, false}, // vendor id from another source
        {"usb:v045E", std::nullopt, false},
        {"usb:v045Eq0403d0001", std::nullopt, false},
        {"usb:v045Gp0403d0001", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modalias);
        EXPECT_EQ(usbIdsOfModalias(c.modalias), c.ids);
        EXPECT_EQ(isMouseModalias(c.modalias), c.mouse);
    }
}

TEST(BluezNames, ShortUuids)
{
    EXPECT_EQ(shortUuid("0000fee3-0000-1000-8000-00805f9b34fb"), std::optional<std::uint16_t>(0xFEE3));
    EXPECT_EQ(shortUuid("0000FEE4-0000-1000-8000-00805F9B34FB"), std::optional<std::uint16_t>(0xFEE4));
    // A vendor's own 128-bit UUID that merely holds the same digits is not the characteristic.
    EXPECT_FALSE(shortUuid("0000fee3-1234-5678-9abc-def012345678"));
    EXPECT_FALSE(shortUuid("1000fee3-0000-1000-8000-00805f9b34fb"));
    EXPECT_FALSE(shortUuid("fee3"));
}

} // namespace
} // namespace kestrova::bluez
