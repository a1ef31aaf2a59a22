/*
 * Checks that two Windows HID paths of one device instance give the same key and a path of another
 * instance gives a different one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/hidapi/hidraw_collection_naming.h"

namespace kestrova {
namespace {

TEST(HidrawCollectionNaming, PairsWindowsPathsByTheirFifthPiece)
{
    const CollectionNaming naming = hidrawCollectionNaming();
    // Cut at every '&', "col01#7" stays one piece, so 2a7b3c4d is the fifth.
    const std::string input = "\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col01#7&2a7b3c4d&0&0000";
    const std::string output = "\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col02#7&2a7b3c4d&0&0001";
    const std::string other = "\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col02#7&4d3c7b2a&0&0001";
    EXPECT_EQ(naming.instanceKey(input), "2a7b3c4d");
    EXPECT_EQ(naming.instanceKey(input), naming.instanceKey(output));
    EXPECT_NE(naming.instanceKey(input), naming.instanceKey(other));
}

} // namespace
} // namespace kestrova
