/*
 * Checks the comparison between the profile that was applied and the one read back from the mouse.
 * The tests change chosen fields in a copy of the default profile and look at the differences
 * compareReadBack reports, by field name and with both values. The table test ties each compared
 * field to its block through readGroupOf and copyReadGroup, so the comparing and copying sides
 * cannot drift apart. The last test covers the marks that tell which blocks have been answered.
 */
#include <gtest/gtest.h>

#include "profiles/profile_defaults.h"
#include "protocol/read_back_check.h"

namespace kestrova {
namespace {

TEST(ReadBackCheck, AFaithfulReadBackHasNoDifferences)
{
    const ProfileConfig applied = defaultProfile(u"P");
    ProfileConfig readBack = applied;
    // What the read-back cannot carry or never touches may differ.
    readBack.dpiValue[6] = 1;          // stage 7 is 0 in the profile: not representable
    readBack.dpiValueCopy[0] = 77;
    readBack.highSpeedPollingRate = 0;
    buttonSlot(readBack, 1).functionCode = 9;
    readBack.lightBrightness = 8;      // mode 3 is sent with brightness 8
    EXPECT_TRUE(compareReadBack(applied, readBack, false).empty());
}

TEST(ReadBackCheck, NamesEachDifferingFieldWithBothValues)
{
    ProfileConfig applied = defaultProfile(u"P");
    // Brightness is compared only for modes that take one, so the mode is changed here; otherwise
    // the brightness difference below would not be reported.
    applied.lightMode = 1;
    applied.lightBrightness = 3;
    applied.pollingRate = 7; // sent as 1000 reports per second
    ProfileConfig readBack = applied;
    // Not in the expected list: option 7 is sent as the same rate that reads back as option 3, so
    // the two count as equal.
    readBack.pollingRate = 3;
    readBack.dpiValue[2] = 49;
    readBack.dpiColour[5].green = 1;
    readBack.lightBrightness = 8;
    readBack.stageEnabled[0] = 0;

    const auto d = compareReadBack(applied, readBack, false);
    // The comparison includes the order, which is that of the check's own field list and not the
    // order of the changes above. A colour is reported once as a whole, although only its green
    // part differs.
    const std::vector<FieldDifference> expected{
        {"stageEnabled[0]", "1", "0"},
        {"dpiValue[2]", "48", "49"},
        {"dpiColour[5]", "#ff00ff", "#ff01ff"},
        {"lightBrightness", "3", "8"},
    };
    EXPECT_EQ(d, expected);
}

// The one field list: each field the check compares is in the block that copies it, and copying
// that block (and only that one) takes the difference away.
TEST(ReadBackCheck, EachComparedFieldIsCopiedWithItsBlockOnly)
{
    struct Case {
        const char* field;
        void (*change)(ProfileConfig&);
        ReadGroup group;
    };
    // Each change must really alter the default profile, or no difference is found and the case
    // fails. The XOR entries flip a setting whatever its default; the fixed numbers have to differ
    // from it.
    const Case cases[] = {
        {"pollingRate", [](ProfileConfig& c) { c.pollingRate = 0; }, ReadGroup::Polling},
        {"liftOffDistance", [](ProfileConfig& c) { c.liftOffDistance ^= 1; }, ReadGroup::Dpi},
        {"rippleControl", [](ProfileConfig& c) { c.rippleControl ^= 1; }, ReadGroup::Dpi},
        {"angleSnap", [](ProfileConfig& c) { c.angleSnap ^= 1; }, ReadGroup::Dpi},
        {"motionSync", [](ProfileConfig& c) { c.motionSync ^= 1; }, ReadGroup::Dpi},
        {"stageEnabled[3]", [](ProfileConfig& c) { c.stageEnabled[3] ^= 1; }, ReadGroup::Dpi},
        {"dpiValue[1]", [](ProfileConfig& c) { c.dpiValue[1] = 99; }, ReadGroup::Dpi},
        {"dpiColour[2]", [](ProfileConfig& c) { c.dpiColour[2].blue = 7; }, ReadGroup::Dpi},
        {"currentStage", [](ProfileConfig& c) { c.currentStage = 4; }, ReadGroup::Dpi},
        {"lightMode", [](ProfileConfig& c) { c.lightMode = 5; }, ReadGroup::Lighting},
        {"breathSpeed", [](ProfileConfig& c) { c.breathSpeed = 2; }, ReadGroup::Lighting},
        {"lightBrightness", [](ProfileConfig& c) { c.lightBrightness = 2; }, ReadGroup::Lighting},
        {"sleepTimer", [](ProfileConfig& c) { c.sleepTimer = 9; }, ReadGroup::Lighting},
        {"lightColour", [](ProfileConfig& c) { c.lightColour.red = 3; }, ReadGroup::Lighting},
        {"lightOffTimer", [](ProfileConfig& c) { c.lightOffTimer = 9; }, ReadGroup::Lighting},
        {"debounceTime", [](ProfileConfig& c) { c.debounceTime = 9; }, ReadGroup::Lighting},
    };
    ProfileConfig applied = defaultProfile(u"P");
    applied.lightMode = 1; // a mode that takes a brightness, so that it is compared
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ProfileConfig readBack = applied;
        c.change(readBack);
        const auto differences = compareReadBack(applied, readBack, false);
        // Must stop the test here on a mismatch, because the next lines read differences[0], which
        // does not exist in an empty list.
        ASSERT_EQ(differences.size(), 1u);
        EXPECT_EQ(differences[0].field, c.field);
        EXPECT_EQ(readGroupOf(differences[0]), c.group);
        for (ReadGroup g : {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting}) {
            ProfileConfig copied = applied;
            copyReadGroup(g, readBack, copied);
            // For breathSpeed, copying the lighting block removes the difference, while copying
            // polling or DPI leaves it. A field missing from its block's copy, or copied by a
            // second block as well, fails here.
            EXPECT_EQ(compareReadBack(copied, readBack, false).empty(), g == c.group) << static_cast<int>(g);
        }
    }
}

TEST(ReadBackCheck, PollingIsNotComparedOverBluetooth)
{
    ProfileConfig applied = defaultProfile(u"P");
    ProfileConfig readBack = applied;
    readBack.pollingRate = 0;
    EXPECT_EQ(compareReadBack(applied, readBack, false).size(), 1u);
    // The last argument says the read-back came over Bluetooth. The same pair that gave one
    // difference above now gives none.
    EXPECT_TRUE(compareReadBack(applied, readBack, true).empty());
}

} // namespace
} // namespace kestrova

namespace kestrova {
namespace {

TEST(ReadBackCheck, MarkedBlocksShowWhichAnswersCameBack)
{
    ProfileConfig c = defaultProfile(u"P");
    markReadBackFieldsUnread(c);
    EXPECT_EQ(unreadBlocks(c), (std::vector<std::string>{"polling", "dpi", "lighting"}));
    // Zero is a real answer and must clear the mark. One field is enough for a block to count as
    // read: setting lightMode alone takes "lighting" off the list, while the untouched DPI block
    // stays on it.
    c.pollingRate = 0;
    c.lightMode = 0;
    EXPECT_EQ(unreadBlocks(c), std::vector<std::string>{"dpi"});
}

} // namespace
} // namespace kestrova
