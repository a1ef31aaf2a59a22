/*
 * Checks the text handling that ties a collection to its receiver: the key cut out of a Windows
 * device path, the pairing of simulated collections by that key, and the ASCII case folding used
 * on device names.
 */
#include <gtest/gtest.h>

#include "common/ascii_text.h"
#include "connection/device_slot.h"
#include "sim/device_paths.h"

namespace kestrova {
namespace {

TEST(InstanceKey, IsTheFifthAmpersandPiece)
{
    // Forty characters more than the 260 that a key may hold, so the last case shows a long piece
    // being cut short rather than refused.
    const std::string longKey(300, 'k');
    const struct {
        std::string path;
        std::string key;
    } cases[] = {
        {"\\\\?\\hid#vid_1d57&pid_fa60&mi_01&col02#7&2a7b3c4d&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030}",
         "2a7b3c4d"},
        {"a&&b&c&&&d&key&x", "key"}, // consecutive separators count as one
        {"&a&b&c&d&e", "e"},
        {"a&b&c&d&e", "e"},
        {"a&b&c&d", ""},
        {"a&b&c&d&", ""},
        {"/dev/hidraw3", ""},
        {"", ""},
        {"a&b&c&d&" + longKey + "&z", std::string(260, 'k')},
    };
    // In the first path pid_fa60, mi_01 and col02#7 are pieces two to four, which makes 2a7b3c4d
    // the fifth. A leading separator opens no empty piece, and a path of four pieces yields an
    // empty key.
    for (const auto& c : cases)
        EXPECT_EQ(windowsInstanceKey(c.path), c.key) << c.path;
}

TEST(InstanceKey, PairsTheCollectionsOfOneReceiverOnly)
{
    const auto collections = receiverCollections(Link::Receiver24);
    const auto keyOf = [&](const std::string& receiverKey, CollectionRole role) {
        for (const CollectionLayout& c : collections)
            if (c.role == role)
                return windowsInstanceKey(collectionPath(Link::Receiver24, receiverKey, c));
        return std::string("?");
    };
    EXPECT_EQ(keyOf("0badf00d", CollectionRole::Input), keyOf("0badf00d", CollectionRole::Output));
    EXPECT_NE(keyOf("0badf00d", CollectionRole::Input), keyOf("12345678", CollectionRole::Output));
    // The plain mouse collection sits on another interface of the receiver.
    EXPECT_NE(keyOf("0badf00d", CollectionRole::Other), keyOf("0badf00d", CollectionRole::Output));
}

TEST(DeviceNames, CompareWithoutRegardToCase)
{
    EXPECT_TRUE(equalIgnoringCase("\\\\?\\hid#vid_1d57&pid_fa60", "\\\\?\\HID#VID_1D57&PID_FA60"));
    // A text that merely begins the other is not equal to it.
    EXPECT_FALSE(equalIgnoringCase("vid_1d57", "vid_1d5"));
    EXPECT_FALSE(equalIgnoringCase("vid_1d57", "vid_1d58"));
    EXPECT_EQ(upperAscii("usb#vid_331a&pid_5043{a5dc}"), "USB#VID_331A&PID_5043{A5DC}");
}

} // namespace
} // namespace kestrova
