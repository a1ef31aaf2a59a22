#include "profiles/profile_name_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrova {
namespace {

struct NameCase {
    const char* label;
    std::u16string name;
    ProfileNameCheck check;
    std::optional<std::string_view> textKey;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class ProfileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProfileNames, AreCheckedAsTheDialogChecksThem)
{
    const std::vector<std::u16string> existing{u"Game", u"Work", u"\u00C9t\u00E9"};

    const ProfileNameCheck check = checkProfileName(GetParam().name, existing);

    EXPECT_EQ(check, GetParam().check);
    const auto refusal = profileNameRefusal(check);
    if (GetParam().textKey) {
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->titleKey, "warning_title_text");
        EXPECT_EQ(refusal->textKey, *GetParam().textKey);
    } else {
        EXPECT_FALSE(refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileNames,
    ::testing::Values(NameCase{"empty", u"", ProfileNameCheck::Empty, "warn_name_1_text"},
                      NameCase{"one_blank", u" ", ProfileNameCheck::Accepted, std::nullopt},
                      NameCase{"taken_other_case", u"GAME", ProfileNameCheck::Taken, "warn_name_2_text"},
                      NameCase{"taken_exactly", u"Work", ProfileNameCheck::Taken, "warn_name_2_text"},
                      NameCase{"taken_accented_other_case", u"\u00C9T\u00C9", ProfileNameCheck::Taken,
                               "warn_name_2_text"},
                      NameCase{"blanks_kept", u"Game ", ProfileNameCheck::Accepted, std::nullopt},
                      NameCase{"free", u"Office", ProfileNameCheck::Accepted, std::nullopt},
                      NameCase{"ninety_nine", std::u16string(99, u'a'), ProfileNameCheck::Accepted, std::nullopt},
                      NameCase{"hundred", std::u16string(100, u'a'), ProfileNameCheck::TooLong, "warn_name_3_text"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

} // namespace
} // namespace kestrova
