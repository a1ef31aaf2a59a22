#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "shell/ui_language.h"

namespace kestrova {
namespace {

struct FileCase {
    int id;
    std::string_view mainFile;
    std::string_view aboutFile;
};

TEST(UiLanguage, EachWindowLoadsTheFileOfItsOwnColumn)
{
    const FileCase cases[] = {
        {1, "lan/CN.xml", "lan/CN.xml"},     {2, "lan/EN.xml", "lan/EN.xml"},
        {3, "lan/TR.xml", "lan/YUENAN.xml"}, {0, "lan/EN.xml", "lan/EN.xml"},
        {4, "lan/EN.xml", "lan/EN.xml"},     {-1, "lan/EN.xml", "lan/EN.xml"},
    };
    for (const FileCase& c : cases) {
        EXPECT_EQ(mainWindowLanguageFile(c.id), c.mainFile) << c.id;
        EXPECT_EQ(aboutWindowLanguageFile(c.id), c.aboutFile) << c.id;
    }
}

TEST(UiLanguage, OnlyATurkishSystemLanguageChoosesTurkish)
{
    const std::pair<std::string_view, int> cases[] = {
        {"tr_TR.UTF-8", 3}, {"tr-TR", 3}, {"tr", 3},        {"TR_tr", 3},    {"tr_CY", 3},
        {"tr@latin", 3},    {"en_US.UTF-8", 2}, {"zh_CN", 2}, {"vi-VN", 2},  {"de", 2},
        {"C", 2},           {"POSIX", 2}, {"", 2},            {"tre", 2},     {"t", 2},
    };
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(languageIdForLocale(locale), id) << locale;
}

TEST(UiLanguage, AStartKeepsEnglishAndTurkishAndChoosesAgainOtherwise)
{
    struct Case {
        int stored;
        std::string_view locale;
        int expected;
    };
    const Case cases[] = {
        {2, "tr_TR", 2},  {3, "en_US", 3},  {1, "en_US", 2}, {1, "tr_TR", 3},
        {-1, "tr_TR", 3}, {-1, "zh_CN", 2}, {0, "tr", 3},    {7, "en", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startupLanguageId(c.stored, c.locale), c.expected) << c.stored << " " << c.locale;
}

} // namespace
} // namespace kestrova
