/*
 * Checks the rules behind the interface language: an id gives a file, a locale gives an id, and a
 * start combines a stored id with the locale. English, id 2, is the fallback in each of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "shell/ui_language.h"

namespace kestrova {
namespace {

TEST(UiLanguage, EachIdHasItsOwnFileAndAnUnknownOneIsEnglish)
{
    const std::pair<int, std::string_view> cases[] = {
        {1, "lan/CN.xml"}, {2, "lan/EN.xml"}, {3, "lan/TR.xml"}, {4, "lan/YUENAN.xml"},
        {0, "lan/EN.xml"}, {5, "lan/EN.xml"}, {-1, "lan/EN.xml"},
    };
    for (const auto& [id, file] : cases)
        EXPECT_EQ(languageFile(id), file) << id;
}

TEST(UiLanguage, TheSystemLanguagePicksChineseTurkishOrVietnameseElseEnglish)
{
    // What counts is the part before the first _, - or @, in any case, and it has to match as a
    // whole: tre, t and zhx give English.
    const std::pair<std::string_view, int> cases[] = {
        {"tr_TR.UTF-8", 3}, {"tr-TR", 3},      {"tr", 3},       {"TR_tr", 3},   {"tr@latin", 3},
        {"zh_CN.UTF-8", 1}, {"zh-Hans-CN", 1}, {"zh_TW", 1},    {"ZH", 1},      {"vi_VN.UTF-8", 4},
        {"vi-VN", 4},       {"vi", 4},         {"en_US.UTF-8", 2}, {"de", 2},   {"C", 2},
        {"POSIX", 2},       {"", 2},           {"tre", 2},      {"t", 2},       {"zhx", 2},
    };
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(languageIdForLocale(locale), id) << locale;
}

TEST(UiLanguage, AStartKeepsEveryStoredLanguageAndChoosesOnlyWhenNoneIsStored)
{
    struct Case {
        int stored;
        std::string_view locale;
        int expected;
    };
    // Ids outside 1 to 4 count as not stored, so 0 with tr gives 3 and 7 with en gives 2.
    const Case cases[] = {
        {1, "en_US", 1},  {2, "tr_TR", 2},  {3, "en_US", 3},  {4, "zh_CN", 4},
        {-1, "tr_TR", 3}, {-1, "zh_CN", 1}, {-1, "vi_VN", 4}, {-1, "de_DE", 2},
        {0, "tr", 3},     {7, "en", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startupLanguageId(c.stored, c.locale), c.expected) << c.stored << " " << c.locale;
}

} // namespace
} // namespace kestrova
