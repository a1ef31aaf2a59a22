#include <gtest/gtest.h>

#include "common/ascii_text.h"

namespace kestrova {
namespace {

// Instance keys and Bluetooth addresses are compared without regard to ASCII case.
TEST(DeviceNames, CompareWithoutRegardToCase)
{
    EXPECT_TRUE(equalIgnoringCase("d4:f1:a8:c2:b3:e0", "D4:F1:A8:C2:B3:E0"));
    EXPECT_FALSE(equalIgnoringCase("usb1/1-2", "usb1/1-"));
    EXPECT_FALSE(equalIgnoringCase("usb1/1-2", "usb1/1-3"));
    EXPECT_EQ(upperAscii("usb:v045ep0403d{a5dc}"), "USB:V045EP0403D{A5DC}");
}

} // namespace
} // namespace kestrova
