/*
 * Checks the text rules for number fields: two filters that drop characters while the user types,
 * and the reading of a number from what is left. The filters report the new text, the caret and
 * whether anything changed; leadingInteger() copes with unfiltered text as well.
 */
#include "common/digit_filters.h"

#include <gtest/gtest.h>

#include <climits>

#include "protocol/byte_io.h"

namespace kestrova {
namespace {

// One typed text with the result expected from each of the two filters.
struct FilterCase {
    std::u16string typed;
    std::u16string digitsOnly;
    std::u16string signedDigits;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << "typed \"" << utf16ToUtf8(c.typed) << '"'; }

class Filters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filters, KeepOnlyDigitsAndPutTheCaretAtTheEnd)
{
    const FilterCase& c = GetParam();

    const FilteredText digits = DigitsOnlyFilter(c.typed);
    EXPECT_EQ(digits.text, c.digitsOnly);
    EXPECT_EQ(digits.caret, c.digitsOnly.size());
    // changed is true only if a character was dropped, so text that is already clean, such as 800
    // or an empty field, reports no change.
    EXPECT_EQ(digits.changed, c.digitsOnly != c.typed);

    const FilteredText signedDigits = SignedDigitsFilter(c.typed);
    EXPECT_EQ(signedDigits.text, c.signedDigits);
    EXPECT_EQ(signedDigits.caret, c.signedDigits.size());
    EXPECT_EQ(signedDigits.changed, c.signedDigits != c.typed);
}

// The signed filter keeps a minus wherever it stands, so 1-2- passes through it unchanged; it
// checks characters, not the form of the number. Plus signs, spaces and points are dropped by
// both.
INSTANTIATE_TEST_SUITE_P(
    Table, Filters,
    ::testing::Values(FilterCase{u"12a3", u"123", u"123"}, FilterCase{u"800", u"800", u"800"},
                      FilterCase{u"", u"", u""}, FilterCase{u"-25", u"25", u"-25"},
                      FilterCase{u"1-2-", u"12", u"1-2-"}, FilterCase{u" 4 0+", u"40", u"40"},
                      // Digits of other scripts and full-width digits are not 0 to 9.
                      FilterCase{u"\u0661\u0662\uFF13", u"", u""}, FilterCase{u"x.5,0", u"50", u"50"}));

struct NumberCase {
    std::u16string text;
    int value;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << utf16ToUtf8(c.text) << '"'; }

class LeadingInteger : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingInteger, ReadsTheLeadingNumber)
{
    EXPECT_EQ(leadingInteger(GetParam().text), GetParam().value);
}

// Reading skips leading spaces, accepts one sign and stops at the first other character, so 12a3
// gives 12. Without digits the result is 0, and numbers too large for an int end at INT_MAX or
// INT_MIN instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(Table, LeadingInteger,
                         ::testing::Values(NumberCase{u"", 0}, NumberCase{u"abc", 0}, NumberCase{u"25", 25},
                                           NumberCase{u"12a3", 12}, NumberCase{u"  7", 7}, NumberCase{u"-5", -5},
                                           NumberCase{u"+9", 9}, NumberCase{u"-", 0}, NumberCase{u"007", 7},
                                           NumberCase{u"2147483647", INT_MAX},
                                           NumberCase{u"99999999999999999999", INT_MAX},
                                           NumberCase{u"-2147483648", INT_MIN},
                                           NumberCase{u"-99999999999999999999", INT_MIN}));

} // namespace
} // namespace kestrova
