/*
 * Checks reading, editing and integer parsing of INI text held in memory. The text goes through
 * parse into an IniDocument, where value looks a key up, setValue changes it and text writes the
 * result out again. The edit cases compare the whole output, so a change to an untouched line
 * fails them. The integer cases build a small document around one value and read it with a default
 * of -1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "shell/ini_document.h"

namespace kestrova {
namespace {

TEST(IniDocument, FindsValuesBySectionAndKeyIgnoringCaseAndBlanks)
{
    // The text mixes both kinds of line break and ends without one, and its SETTING section
    // appears twice in different case.
    const IniDocument doc = IniDocument::parse("top=1\n"
                                               "[Other]\n"
                                               "lanId=9\n"
                                               "; lanId=7\n"
                                               "[SETTING]\r\n"
                                               "  LANID =  3 \n"
                                               "lanId=4\n"
                                               "Startup=\n"
                                               "noequals\n"
                                               "[ setting ]\n"
                                               "Feedback=0");
    EXPECT_EQ(doc.value("SETTING", "lanId"), "3") << "the first of duplicates wins";
    EXPECT_EQ(doc.value("setting", "lanid"), "3");
    EXPECT_EQ(doc.value("Other", "lanId"), "9");
    // A key with nothing after the equals sign exists and is empty, which differs from the missing
    // values below.
    EXPECT_EQ(doc.value("SETTING", "Startup"), "");
    EXPECT_EQ(doc.value("SETTING", "Feedback"), "0") << "a repeated section adds to the same section";
    EXPECT_EQ(doc.value("SETTING", "noequals"), std::nullopt);
    // A key above the first header belongs to no named section.
    EXPECT_EQ(doc.value("SETTING", "top"), std::nullopt);
    EXPECT_EQ(doc.value("Missing", "lanId"), std::nullopt);
}

struct EditCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class IniEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniEdits, ChangeOnlyTheKeyAndKeepEveryOtherLine)
{
    IniDocument doc = IniDocument::parse(GetParam().before);
    doc.setValue(GetParam().section, GetParam().key, GetParam().value);
    EXPECT_EQ(doc.text(), GetParam().after);
    // Parsing the output again shows that a lookup finds the new value and not an older one.
    EXPECT_EQ(IniDocument::parse(doc.text()).value(GetParam().section, GetParam().key), GetParam().value);
}

// A replaced key keeps its own spelling but loses the blanks around the equals sign, so "LANID =
// 2" becomes "LANID=3". A new key goes after the last one of its section, and a new section goes
// to the end with a blank line before it. Added lines take the line break the file already uses,
// and a missing final one is supplied.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEdits,
    ::testing::Values(
        EditCase{"EmptyFile", "", "SETTING", "lanId", "2", "[SETTING]\nlanId=2\n"},
        EditCase{"ReplacesInPlace", "; mine\n[SETTING]\nlanId=2\nStartup=1\n", "SETTING", "lanId", "3",
                 "; mine\n[SETTING]\nlanId=3\nStartup=1\n"},
        EditCase{"ReplacesWithOtherCase", "[setting]\nLANID = 2\n", "SETTING", "lanId", "3",
                 "[setting]\nLANID=3\n"},
        EditCase{"AddsAtTheEndOfItsSectionBeforeTheBlankLine",
                 "[SETTING]\nlanId=2\n\n[Other]\nx=1\n", "SETTING", "Feedback", "0",
                 "[SETTING]\nlanId=2\nFeedback=0\n\n[Other]\nx=1\n"},
        EditCase{"AddsTheSectionAfterTheOthers", "[Other]\nx=1", "SETTING", "Startup", "0",
                 "[Other]\nx=1\n\n[SETTING]\nStartup=0\n"},
        EditCase{"KeepsWindowsLineBreaks", "[SETTING]\r\nlanId=2\r\n", "SETTING", "Startup", "1",
                 "[SETTING]\r\nlanId=2\r\nStartup=1\r\n"},
        EditCase{"DropsAByteOrderMark", "\xEF\xBB\xBF[SETTING]\nlanId=2\n", "SETTING", "lanId", "1",
                 "[SETTING]\nlanId=1\n"},
        EditCase{"AHeaderWithNoKeys", "[SETTING]\n[Other]\n", "SETTING", "lanId", "1",
                 "[SETTING]\nlanId=1\n[Other]\n"}),
    [](const auto& param) { return std::string(param.param.name); });

struct IntCase {
    const char* text; // nullptr: no such key
    int expected;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << (c.text ? (*c.text ? c.text : "(empty)") : "(no key)"); }

class IniIntegers : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniIntegers, ReadLikeTheSettingsHaveAlwaysBeenRead)
{
    // A null text leaves the key out entirely, while an empty one writes "key=", so both ways of
    // having no value are covered.
    const std::string file = GetParam().text ? "[SETTING]\nkey=" + std::string(GetParam().text) + "\n" : "[SETTING]\n";
    EXPECT_EQ(readIniInt(IniDocument::parse(file), "SETTING", "key", -1), GetParam().expected)
        << (GetParam().text ? GetParam().text : "(missing)");
}

// The default of -1 is for a missing or empty value. Otherwise the leading number counts: "12abc"
// gives 12, and text with no number at its start gives 0. A number too large for int gives 0 as
// well, not the nearest limit, though the smallest int itself still fits.
INSTANTIATE_TEST_SUITE_P(Cases, IniIntegers,
                         ::testing::Values(IntCase{nullptr, -1}, IntCase{"", -1}, IntCase{"3", 3},
                                           IntCase{"-1", -1}, IntCase{"+2", 2}, IntCase{"12abc", 12},
                                           IntCase{"abc", 0}, IntCase{"--5", 0}, IntCase{"+-5", 0},
                                           IntCase{"99999999999", 0}, IntCase{"-2147483648", std::numeric_limits<int>::min()},
                                           IntCase{"  7  ", 7}));

} // namespace
} // namespace kestrova
