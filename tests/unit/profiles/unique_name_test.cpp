#include "common/unique_name.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kestrova {
namespace {

TEST(SameNameIgnoringCase, FoldsTheLettersOfTheProgramsLanguages)
{
    struct Case {
        std::u16string a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {u"Profile", u"PROFILE", true},
        {u"A_1", u"a_1", true},
        {u"\u00C4rger", u"\u00E4RGER", true},     // Latin-1
        {u"\u015Eeker", u"\u015Feker", true},     // Turkish S with cedilla
        {u"\u0110\u01A0", u"\u0111\u01A1", true}, // Vietnamese D with stroke, O with horn
        {u"\u1EA0", u"\u1EA1", true},             // Vietnamese A with dot below
        {u"\u0416\u0401", u"\u0436\u0451", true}, // Cyrillic
        {u"\u03A9", u"\u03C9", true},             // Greek
        {u"\u03AC\u03C2", u"\u0386\u03A3", true}, // Greek with tonos, final sigma
        // As the key names and capitals show them: the Turkish dotless i's capital is I.
        {u"\u0131lik", u"ILIK", true},
        {u"\u1E00", u"\u1E01", true},             // Latin Extended Additional
        {u"\u0130", u"I", false},                // I with dot above has no other form here
        {u"\u00D7", u"\u00F7", false},            // multiplication and division signs
        {u"A", u"B", false},
        {u"a", u"a ", false},
        {u"[", u"{", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameNameIgnoringCase(c.a, c.b), c.same);
}

struct Names {
    std::vector<std::u16string> taken;
    bool operator()(std::u16string_view name) const
    {
        for (const auto& t : taken)
            if (sameNameIgnoringCase(t, name))
                return true;
        return false;
    }
};

TEST(MakeUniqueName, ReturnsTheFirstFreeSuffixedName)
{
    const Names names{{u"A", u"A_1", u"a_3"}};
    EXPECT_EQ(makeUniqueName(u"B", 49, names), u"B");
    EXPECT_EQ(makeUniqueName(u"a", 49, names), u"a_2");
    const Names many{{u"M", u"M_1", u"M_2", u"M_3", u"M_4", u"M_5", u"M_6", u"M_7", u"M_8", u"M_9"}};
    EXPECT_EQ(makeUniqueName(u"M", 23, many), u"M_10");
}

TEST(MakeUniqueName, ShortensTheBaseSoTheSuffixFits)
{
    const std::u16string base(23, u'm');
    Names names{{base}};
    EXPECT_EQ(makeUniqueName(base, 23, names), std::u16string(21, u'm') + u"_1");
    for (int n = 1; n <= 9; ++n)
        names.taken.push_back(std::u16string(21, u'm') + u"_" + std::u16string(1, static_cast<char16_t>(u'0' + n)));
    EXPECT_EQ(makeUniqueName(base, 23, names), std::u16string(20, u'm') + u"_10");
}

TEST(MakeUniqueName, NeverCutsASurrogatePairInHalf)
{
    // "ab" and eleven emoji: cutting to 21 units would end in a lone high surrogate.
    std::u16string base = u"ab";
    for (int i = 0; i < 11; ++i)
        base += u"\U0001F600";
    const Names names{{base}};
    const std::u16string result = makeUniqueName(base, 23, names);
    EXPECT_EQ(result, base.substr(0, 20) + u"_1");
    EXPECT_LE(result.size(), 23u);
}

} // namespace
} // namespace kestrova
