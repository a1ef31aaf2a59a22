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
    applied.lightMode = 1;
    applied.lightBrightness = 3;
    applied.pollingRate = 7; // sent as 1000 reports per second
    ProfileConfig readBack = applied;
    readBack.pollingRate = 3;
    readBack.dpiValue[2] = 49;
    readBack.dpiColour[5].green = 1;
    readBack.lightBrightness = 8;
    readBack.stageEnabled[0] = 0;

    const auto d = compareReadBack(applied, readBack, false);
    const std::vector<FieldDifference> expected{
        {"stageEnabled[0]", "1", "0"},
        {"dpiValue[2]", "48", "49"},
        {"dpiColour[5]", "#ff00ff", "#ff01ff"},
        {"lightBrightness", "3", "8"},
    };
    EXPECT_EQ(d, expected);
}

TEST(ReadBackCheck, PollingIsNotComparedOverBluetooth)
{
    ProfileConfig applied = defaultProfile(u"P");
    ProfileConfig readBack = applied;
    readBack.pollingRate = 0;
    EXPECT_EQ(compareReadBack(applied, readBack, false).size(), 1u);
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
    c.pollingRate = 0;
    c.lightMode = 0;
    EXPECT_EQ(unreadBlocks(c), std::vector<std::string>{"dpi"});
}

} // namespace
} // namespace kestrova
