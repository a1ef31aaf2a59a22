// A record brought into the page's ranges: impossible values from a file are corrected, and a
// record that is in range keeps every byte.

#include <gtest/gtest.h>

#include "profile_test_support.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_ranges.h"
#include "protocol/button_functions.h"

namespace kestrova {
namespace {

// Comparing the images catches a change that the return value did not report. The emoji in the
// name is a surrogate pair, which the check for valid text has to accept.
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

// The pointer to member lets one loop spoil and check a different field in each case; it fits only
// fields of type std::int32_t.
struct FieldCase {
    const char* name;
    std::int32_t ProfileConfig::*field;
    std::int32_t stored;
    std::int32_t corrected;
};

TEST(ProfileRanges, ASettingOutsideItsRangeGoesToTheNearerEnd)
{
    // Most values lie just past one end of a range, so the corrected value shows where it stops:
    // 21 becomes 20 and 61 becomes 60. The far-off ones, such as -810343677, must land on the same
    // ends without wrapping.
    const FieldCase cases[] = {
        {"light off", &ProfileConfig::lightOffTimer, -810343677, 1},
        {"light off high", &ProfileConfig::lightOffTimer, 21, 20},
        {"sleep", &ProfileConfig::sleepTimer, 0, 1},
        {"sleep high", &ProfileConfig::sleepTimer, 61, 60},
        {"brightness", &ProfileConfig::lightBrightness, 16, 15},
        {"speed", &ProfileConfig::breathSpeed, -1, 0},
        {"debounce", &ProfileConfig::debounceTime, 200, 15},
        {"stage", &ProfileConfig::currentStage, -4, 0},
        {"stage high", &ProfileConfig::currentStage, 8, 7},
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
        // Copied after the field was spoiled, so the comparison below covers every other field as
        // well.
        ProfileConfig expected = record;
        expected.*c.field = c.corrected;
        EXPECT_TRUE(bringProfileIntoRange(record)) << c.name;
        EXPECT_EQ(record, expected) << c.name << ": only the field changes";
    }
}

TEST(ProfileRanges, StagesButtonsAndMacroCopiesAreCorrected)
{
    ProfileConfig record = defaultProfile(u"P");
    // Array elements are limited one by one: 7300 drops to 520, -2 rises to 0, and an enabled flag
    // of 3 becomes 1.
    record.dpiValue[4] = 7300;
    record.dpiValueCopy[0] = -2;
    record.stageEnabled[5] = 3;
    // A function code has no nearer end to move to, so the whole slot is replaced by the default
    // for that button, not just the code.
    buttonSlot(record, 5).functionCode = 0xEE;
    buttonSlot(record, 9).macroActionCount = 400;
    ASSERT_TRUE(bringProfileIntoRange(record));
    EXPECT_EQ(record.dpiValue[4], 520);
    EXPECT_EQ(record.dpiValueCopy[0], 0);
    EXPECT_EQ(record.stageEnabled[5], 1);
    EXPECT_EQ(buttonSlot(record, 5), defaultButtonBinding(5)) << "an unknown function becomes the default one";
    EXPECT_EQ(buttonSlot(record, 9).macroActionCount, kMaxMacroActions);
}

// The rules the page's own edits keep, for a record that comes from elsewhere: no enabled stage
// at 0 DPI, at least one enabled stage, a left click among buttons 1 to 16, a name. Each
// correction is named.
TEST(ProfileRanges, TheRulesOfThePageHoldForEveryRecord)
{
    struct Case {
        const char* what;
        // Plain function pointers, so the lambdas in the table cannot capture anything.
        void (*spoil)(ProfileConfig&);
        void (*expect)(const ProfileConfig&);
        // The exact list of corrections in order; an additional one fails the case as much as a
        // missing one.
        std::vector<std::string> fields;
    };
    // A stage at 0 DPI is switched off and its value is not replaced. The default profile has six
    // enabled stages, so five remain and the rule about having at least one is not triggered. In
    // the left-click case, button 16 is the last one that counts, so button 1 may stay at 0 and no
    // correction is reported.
    const Case cases[] = {
        {"an enabled stage at 0 DPI", [](ProfileConfig& r) { r.dpiValue[2] = 0; },
         [](const ProfileConfig& r) { EXPECT_EQ(r.stageEnabled[2], 0); }, {"stageEnabled[2]"}},
        {"no enabled stage", [](ProfileConfig& r) { r.stageEnabled.fill(0); },
         [](const ProfileConfig& r) { EXPECT_EQ(r.stageEnabled, defaultProfile(u"").stageEnabled); }, {"stageEnabled"}},
        {"no left click", [](ProfileConfig& r) { buttonSlot(r, 1).functionCode = 0; },
         [](const ProfileConfig& r) { EXPECT_EQ(buttonSlot(r, 1), defaultButtonBinding(1)); }, {"button 1"}},
        {"a left click elsewhere", [](ProfileConfig& r) { buttonSlot(r, 1).functionCode = 0; buttonSlot(r, 16).functionCode = kFunctionLeftClick; },
         [](const ProfileConfig& r) { EXPECT_EQ(buttonSlot(r, 1).functionCode, 0); }, {}},
        {"an empty name", [](ProfileConfig& r) { r.profileName.fill(0); },
         [](const ProfileConfig& r) { EXPECT_EQ(wideText(r.profileName), kCorrectedProfileName); }, {"profileName"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileConfig record = defaultProfile(u"P");
        c.spoil(record);
        std::vector<std::string> fields;
        for (const ProfileCorrection& k : correctProfile(record))
            fields.push_back(k.field);
        EXPECT_EQ(fields, c.fields);
        c.expect(record);
        EXPECT_TRUE(correctProfile(record).empty()) << "corrected once, the record keeps the rules";
    }
}

// A record of zeros, as a faulty tool leaves it, becomes a profile the mouse can take.
TEST(ProfileRanges, AZeroedRecordBecomesAUsableProfile)
{
    const std::vector<std::uint8_t> zeros(profile_layout::kSize, 0);
    ProfileConfig record = readProfileConfig(zeros);
    const std::vector<ProfileCorrection> corrections = correctProfile(record);
    EXPECT_FALSE(corrections.empty());
    EXPECT_EQ(wideText(record.profileName), kCorrectedProfileName);
    EXPECT_EQ(buttonSlot(record, 1).functionCode, kFunctionLeftClick);
    // Both arrays have to be restored together: enabling the default stages alone would leave them
    // at 0 DPI, which breaks another rule.
    EXPECT_EQ(record.stageEnabled, defaultProfile(u"").stageEnabled);
    EXPECT_EQ(record.dpiValue, defaultProfile(u"").dpiValue);
    // Zero lies below the lowest value of both timers, so a zeroed record cannot keep it.
    EXPECT_GE(record.sleepTimer, kSleepTimerRange.lowest);
    EXPECT_GE(record.lightOffTimer, kLightOffTimerRange.lowest);
    EXPECT_TRUE(correctProfile(record).empty());
}

// The name ends at the first bad character and the rest is dropped, not filtered: "Work", 0x01,
// "garbage" becomes "Work" and not "Workgarbage".
TEST(ProfileRanges, TheNameIsCutAtItsFirstCharacterThatIsNotText)
{
    struct Case {
        const char* what;
        std::u16string stored; // written without a terminator when it fills the field
        std::u16string kept;
    };
    // 0xD83C needs a low surrogate after it but is followed by "c", and 0xDF2E has no high one
    // before it, so both names end at "Ab". The escape character comes first in its name, so
    // nothing is left and the replacement name is used. In the last case 100 characters fill the
    // field, and one gives way to the terminator.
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
        // The zeros left after the copy terminate the shorter names; the one with 100 characters
        // overwrites them all.
        record.profileName.fill(0);
        std::copy(c.stored.begin(), c.stored.end(), record.profileName.begin());
        EXPECT_TRUE(bringProfileIntoRange(record)) << c.what;
        EXPECT_EQ(wideText(record.profileName), c.kept) << c.what;
        EXPECT_EQ(record.profileName.back(), u'\0') << c.what;
    }
}

} // namespace
} // namespace kestrova
