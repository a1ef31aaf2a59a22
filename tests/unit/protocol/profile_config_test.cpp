/*
 * Checks that a profile record and its byte image convert into each other without loss. Random
 * images go through readProfileConfig and back through profileImage, which catches bytes the
 * record drops. A hand-filled record is then checked offset by offset, since a round trip alone
 * would not notice two fields swapped in both directions. The last test flips single bits to show
 * that sameImage and operator!= look at the whole image.
 */
#include <gtest/gtest.h>

#include <random>

#include "protocol/profile_config.h"

namespace kestrova {
namespace {

// The same seed gives the same image on each run, so a failing seed printed by a test can be
// replayed.
std::vector<std::uint8_t> randomImage(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> image(size);
    for (auto& b : image)
        b = static_cast<std::uint8_t>(gen());
    return image;
}

TEST(ProfileImage, EveryByteSurvivesAReadAndWrite)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto image = randomImage(profile_layout::kSize, seed);
        const ProfileConfig c = readProfileConfig(image);
        EXPECT_EQ(profileImage(c), image) << seed;
    }
}

TEST(ProfileImage, FieldsSitAtTheirOffsets)
{
    ProfileConfig c;
    setWideText(c.profileName, u"Ab");
    c.dpiValue[7] = 520;
    c.dpiValueCopy[0] = 0x11223344;
    c.stageEnabled[5] = 1;
    c.currentStage = 7;
    c.pollingRate = 2;
    c.highSpeedPollingRate = 6;
    c.moveMode = 1;
    c.lightMode = 11;
    c.debounceTime = 255;
    c.lightColour = Colour{1, 2, 3, 0};
    c.dpiColour[7] = Colour{4, 5, 6, 0};
    c.spareColour[0] = Colour{7, 8, 9, 0};
    // buttonSlot counts from 1: slot 18 is the eighteenth binding and starts 17 * 4128 bytes after
    // offset 2468.
    ButtonBinding& b = buttonSlot(c, 18);
    b.buttonIndex = 17;
    b.functionCode = 17;
    b.shortcutKey = 0x3D;
    b.shortcutModifiers = 0x0F;
    b.reserved8 = 562;
    b.macroMode = 3;
    setWideText(b.macroName, u"M");
    b.macroRepeat = 9;
    b.macroActionCount = 190;
    b.macroListIndex = -1;
    b.macroExtra = 0xAABBCC;
    // The last of 190 actions. It starts at 1088 + 189 * 16 = 4112 in the slot, and its 16 bytes
    // end exactly at the slot size of 4128.
    b.macroActions[189] = MacroAction{0, 246, ACTION_MOVE, 0, 300, 0, -999, 999};
    buttonSlot(c, 24).reserved70[0] = 0x5A;

    const auto img = profileImage(c);
    ASSERT_EQ(img.size(), 101540u);
    const std::size_t slot18 = 2468 + 17 * 4128;
    struct Check {
        std::size_t offset;
        std::uint32_t value;
        int width;
    };
    const Check checks[] = {
        {0, 'A', 2}, {2, 'b', 2}, {4, 0, 2},
        {2244 + 28, 520, 4}, {2276, 0x11223344, 4}, {2308 + 20, 1, 4}, {2356, 7, 4}, {2360, 2, 4},
        {2364, 6, 4}, {2368, 1, 4}, {2384, 11, 4}, {2396, 255, 4}, {2400, 0x030201, 4}, {2404 + 28, 0x060504, 4},
        {2436, 0x090807, 4},
        {slot18 + 0, 17, 1}, {slot18 + 1, 17, 1}, {slot18 + 3, 0x3D, 1}, {slot18 + 7, 0x0F, 1},
        {slot18 + 8, 562, 2}, {slot18 + 12, 3, 4}, {slot18 + 16, 'M', 2}, {slot18 + 64, 9, 4},
        {slot18 + 68, 190, 2}, {slot18 + 1072, 0xFFFFFFFF, 4}, {slot18 + 1084, 0xAABBCC, 4},
        {slot18 + 1088 + 189 * 16 + 1, 246, 1}, {slot18 + 1088 + 189 * 16 + 4, 300, 2},
        {slot18 + 1088 + 189 * 16 + 8, static_cast<std::uint32_t>(-999), 4},
        {slot18 + 1088 + 189 * 16 + 12, 999, 4},
        {2468 + 23 * 4128 + 70, 0x5A, 1},
    };
    // Values are put together low byte first: 520 is stored as 08 02 00 00 and read as 8 + 2 *
    // 256.
    for (const Check& k : checks) {
        std::uint32_t v = 0;
        for (int i = 0; i < k.width; ++i)
            v |= static_cast<std::uint32_t>(img[k.offset + static_cast<std::size_t>(i)]) << (8 * i);
        EXPECT_EQ(v, k.value) << "offset " << k.offset;
    }
    EXPECT_EQ(readProfileConfig(img), c);
}

TEST(ProfileImage, ComparisonSeesEveryByte)
{
    const auto image = randomImage(profile_layout::kSize, 7);
    const ProfileConfig a = readProfileConfig(image);
    for (std::size_t offset : {std::size_t{201}, std::size_t{2209}, std::size_t{2395}, std::size_t{101539}}) {
        auto changed = image;
        // An XOR with 1 changes the byte whatever its random value was. Offset 101539 is the last
        // byte of the image.
        changed[offset] ^= 0x01;
        const ProfileConfig b = readProfileConfig(changed);
        EXPECT_FALSE(sameImage(a, b)) << offset;
        EXPECT_NE(a, b) << offset;
    }
    ProfileConfig copy = a;
    EXPECT_TRUE(sameImage(a, copy));
}

} // namespace
} // namespace kestrova
