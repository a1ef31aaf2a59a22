// A record brought into the page's ranges: impossible values from a file are corrected, and a
// record that is in range keeps every byte.

#include <gtest/gtest.h>

#include "profile_test_support.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_ranges.h"

namespace kestrova {
namespace {

TEST(ProfileRanges, ARecordInRangeKeepsEveryByte)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const std::vector<std::uint8_t> image = test::patternRecord(u"Game \U0001F3AE", seed);
        ProfileConfig record = readProfileConfig(image);
        EXPECT_FALSE(bringProfileIntoRange(record)) << seed;
        EXPECT_EQ(profileImage(record), image) << seed;
    }
    ProfileConfig defaults = defaultProfile(u"Profile1");
    const ProfileConfig before = defaults;
    EXPECT_FALSE(bringProfileIntoRange(defaults));
    EXPECT_EQ(defaults, before);
}

struct FieldCase {
    const char* name;
    std::int32_t ProfileConfig::*field;
    std::int32_t stored;
    std::int32_t corrected;
};

TEST(ProfileRanges, ASettingOutsideItsRangeGoesToTheNearerEnd)
{
    const FieldCase cases[] = {
        {"light off", &ProfileConfig::lightOffTimer, -810343677, 1},
        {"light off high", &ProfileConfig::lightOffTimer, 21, 20},
        {"sleep", &ProfileConfig::sleepTimer, 0, 1},
        {"sleep high", &ProfileConfig::sleepTimer, 61, 60},
        {"brightness", &ProfileConfig::lightBrightness, 16, 15},
        {"speed", &ProfileConfig::breathSpeed, -1, 0},
        {"debounce", &ProfileConfig::debounceTime, 200, 15},
        {"stage", &ProfileConfig::currentStage, 8, 7},
        {"polling", &ProfileConfig::pollingRate, 4, 3},
        {"high-speed polling", &ProfileConfig::highSpeedPollingRate, 7, 6},
        {"lighting mode", &ProfileConfig::lightMode, 12, 11},
        {"move mode", &ProfileConfig::moveMode, 2, 1},
        {"lift-off", &ProfileConfig::liftOffDistance, -3, 0},
        {"ripple", &ProfileConfig::rippleControl, 9, 1},
        {"angle snap", &ProfileConfig::angleSnap, 5, 1},
        {"motion sync", &ProfileConfig::motionSync, 0x7fffffff, 1},
    };
    for (const FieldCase& c : cases) {
        ProfileConfig record = defaultProfile(u"P");
        record.*c.field = c.stored;
        ProfileConfig expected = record;
        expected.*c.field = c.corrected;
        EXPECT_TRUE(bringProfileIntoRange(record)) << c.name;
        EXPECT_EQ(record, expected) << c.name << ": only the field changes";
    }
}

TEST(ProfileRanges, StagesButtonsAndMacroCopiesAreCorrected)
{
    ProfileConfig record = defaultProfile(u"P");
    record.dpiValue[4] = 7300;
    record.dpiValueCopy[0] = -2;
    record.stageEnabled[6] = 3;
    buttonSlot(record, 5).functionCode = 0xEE;
    buttonSlot(record, 9).macroActionCount = 400;
    ASSERT_TRUE(bringProfileIntoRange(record));
    EXPECT_EQ(record.dpiValue[4], 520);
    EXPECT_EQ(record.dpiValueCopy[0], 0);
    EXPECT_EQ(record.stageEnabled[6], 1);
    EXPECT_EQ(buttonSlot(record, 5), defaultButtonBinding(5)) << "an unknown function becomes the default one";
    EXPECT_EQ(buttonSlot(record, 9).macroActionCount, kMaxMacroActions);
}

TEST(ProfileRanges, TheNameIsCutAtItsFirstCharacterThatIsNotText)
{
    struct Case {
        const char* what;
        std::u16string stored; // written without a terminator when it fills the field
        std::u16string kept;
    };
    const Case cases[] = {
        {"a control character", std::u16string(u"Work\x01garbage"), u"Work"},
        {"a lone high surrogate", std::u16string(u"Ab") + char16_t(0xD83C) + u"cd", u"Ab"},
        {"a lone low surrogate", std::u16string(u"Ab") + char16_t(0xDF2E), u"Ab"},
        {"a non-character", std::u16string(u"Abc") + char16_t(0xFFFF) + u"d", u"Abc"},
        {"nothing left", std::u16string(u"\x1b[31m"), std::u16string(kCorrectedProfileName)},
        {"no terminator", std::u16string(100, u'n'), std::u16string(99, u'n')},
    };
    for (const Case& c : cases) {
        ProfileConfig record = defaultProfile(u"");
        record.profileName.fill(0);
        std::copy(c.stored.begin(), c.stored.end(), record.profileName.begin());
        EXPECT_TRUE(bringProfileIntoRange(record)) << c.what;
        EXPECT_EQ(wideText(record.profileName), c.kept) << c.what;
        EXPECT_EQ(record.profileName.back(), u'\0') << c.what;
    }
}

} // namespace
} // namespace kestrova
