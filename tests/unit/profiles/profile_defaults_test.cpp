/*
 * Checks the default values of a profile by comparing whole byte images, so that an unexpected
 * change to a reserved byte shows up too. expectedAfterReset() builds the wanted image from fixed
 * offsets without using ProfileConfig, and sameBytes() reports the first byte that differs. One
 * test resets a record full of nonzero bytes to prove what is kept; another holds defaultProfile()
 * against a zeroed image put through the same expectation.
 */
#include "profiles/profile_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestrova {
namespace {

using Image = std::vector<std::uint8_t>;

// Lowest byte first, whatever the machine's own order: 420 is 0x1A4 and is stored as A4 01 00 00.
void putU32(Image& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Values follow each other without gaps, so eight of them from 2244 end at 2275 and the next list
// can start at 2276.
void putU32s(Image& b, std::size_t at, std::initializer_list<std::uint32_t> values)
{
    for (std::uint32_t v : values) {
        putU32(b, at, v);
        at += 4;
    }
}

void putBytes(Image& b, std::size_t at, std::initializer_list<std::uint8_t> values)
{
    std::copy(values.begin(), values.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

void zero(Image& b, std::size_t from, std::size_t to)
{
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to), 0);
}

// What a reset must leave in an image, written from the record's byte layout alone: every
// field the reset owns gets its default, every other byte stays as in `before`.
Image expectedAfterReset(Image before)
{
    Image b = std::move(before);
    zero(b, 200, 2200);              // both reserved texts
    putU32s(b, 2200, {420, 3});
    b[2208] = 0;                     // a single byte: 2209 to 2211 stay
    putU32(b, 2212, 6);
    putU32s(b, 2224, {0, 0, 0});     // reserved, liftOffDistance, reserved
    putU32s(b, 2244, {16, 32, 48, 96, 200, 520, 0, 0});
    putU32s(b, 2276, {16, 32, 48, 96, 200, 520, 0, 0});
    putU32s(b, 2308, {1, 1, 1, 1, 1, 1, 0, 0});
    // Seven values end at byte 2367. The four bytes from 2368 are moveMode, which the reset leaves
    // alone, so the next list starts at 2372.
    putU32s(b, 2340, {8, 6, 6, 2, 1, 3, 3}); // brightness .. highSpeedPollingRate
    putU32s(b, 2372, {1, 0, 1, 3, 3});       // rippleControl .. reserved 2388
    b[2392] = 1;
    putU32(b, 2396, 4);
    putBytes(b, 2400, {0, 255, 0, 0});
    putBytes(b, 2404, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0,
                       255, 255, 0, 0, 255, 0, 255, 0, 255, 64, 0, 0, 255, 255, 255, 0});
    putBytes(b, 2436, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0,
                       255, 255, 0, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 128, 0, 0});
    // Clears all 24 button slots (24 * 4128 = 99072 bytes, up to the end of the record). The loop
    // then fills slots 1 to 18 only, so 19 to 24 stay zero.
    zero(b, 2468, b.size());
    const std::uint8_t codes[18] = {1, 2, 3, 5, 4, 0, 0, 0, 6, 22, 0, 0, 0, 0, 0, 0, 11, 12};
    for (std::size_t s = 1; s <= 18; ++s) {
        const std::size_t at = 2468 + 4128 * (s - 1);
        b[at] = static_cast<std::uint8_t>(s - 1);
        b[at + 1] = codes[s - 1];
        putBytes(b, at + 8, {0x32, 0x02}); // 562
        putU32s(b, at + 1072, {0xFFFFFFFF, 0xFFFFFFFF});
    }
    return b;
}

::testing::AssertionResult sameBytes(const Image& actual, const Image& expected)
{
    // This has to come first: the three-iterator std::mismatch would read past the end of a
    // shorter expected image.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << " instead of " << expected.size();
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
    if (diff.first == actual.end())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "first difference at byte " << (diff.first - actual.begin()) << ": "
                                         << int(*diff.first) << " instead of " << int(*diff.second);
}

TEST(ResetProfileToDefaults, WritesEveryDefaultAndKeepsNameMoveModeAndZeroBlocks)
{
    Image before(101540);
    // Gives 0xA0 to 0xAC, never zero, so a byte that was cleared or wrongly kept stands out.
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<std::uint8_t>(0xA0 + i % 13);
    // Ends with a terminator, but the rest of the name field keeps the pattern, and those bytes
    // must survive the reset as well.
    putBytes(before, 0, {'W', 0, 'o', 0, 'r', 0, 'k', 0, 0, 0});
    putU32(before, 2368, 1); // moveMode

    ProfileConfig config = readProfileConfig(before);
    resetProfileToDefaults(config);

    const Image after = profileImage(config);
    EXPECT_TRUE(sameBytes(after, expectedAfterReset(before)));
    EXPECT_EQ(wideText(config.profileName), u"Work");
    EXPECT_EQ(config.moveMode, 1);
}

TEST(DefaultProfile, IsAZeroRecordAfterTheResetWithTheName)
{
    Image zeroWithName(101540, 0);
    putBytes(zeroWithName, 0, {'P', 0, '1', 0});
    const ProfileConfig p = defaultProfile(u"P1");
    EXPECT_TRUE(sameBytes(profileImage(p), expectedAfterReset(zeroWithName)));
    // The second stage, 1,600 DPI, is current.
    EXPECT_EQ(p.currentStage, 1);
    // DPI is stored in steps of 50, so 32 means 1600; currentStage counts from zero.
    EXPECT_EQ(p.dpiValue[1] * 50, 1600);
    EXPECT_EQ(p.moveMode, 0);
}

TEST(DefaultProfile, CutsALongNameToNinetyNineCharacters)
{
    const std::u16string longName(150, u'n');
    const ProfileConfig p = defaultProfile(longName);
    EXPECT_EQ(wideText(p.profileName), longName.substr(0, 99));
    // The field has 100 units and the last one is kept for the terminator.
    EXPECT_EQ(p.profileName[99], 0);
}

} // namespace
} // namespace kestrova
