#include <gtest/gtest.h>

#include "macro_test_data.h"

namespace kestrova {
namespace {

using namespace test;

TEST(MacroSize, CountsUnitsOfTheMacroReport)
{
    MacroActions actions{};
    for (std::size_t i = 0; i < kMaxMacroActions; ++i)
        actions[i] = i % 2 == 0 ? press(0x04, 127) : release(0x04, 10);
    EXPECT_EQ(macroSize(actions, kMaxMacroActions), 190);
    EXPECT_LT(macroSize(actions, kMaxMacroActions), kMacroSizeLimit);

    const std::pair<MacroAction, int> costs[] = {
        {press(0x04, 0), 1},   {release(0x04, 127), 1}, {press(0x04, 128), 2}, {release(241, 25000), 2},
        {move(5, 5, 1), 3},    {move(-1, 0, 127), 3},   {move(0, 1, 200), 4},
    };
    for (const auto& [action, cost] : costs) {
        MacroActions one{};
        one[0] = action;
        one[1] = move(1, 1, 500); // beyond the count
        EXPECT_EQ(macroSize(one, 1), cost);
    }
}

TEST(StoredMacroRecord, ClampsTheCountAndTerminatesTheName)
{
    MacroRecord r = macroNamed(u"Fine", {press(4, 10)});
    r.actionCount = 191;
    r.name[10] = u'x'; // after the terminator: not part of the name, kept as it is
    MacroRecord read = readStoredMacroRecord(writeMacroRecord(r));
    EXPECT_EQ(read.actionCount, kMaxMacroActions);
    EXPECT_EQ(read.name, r.name);

    r.actionCount = 3;
    r.name.fill(u'N'); // 24 units and no terminator
    read = readStoredMacroRecord(writeMacroRecord(r));
    EXPECT_EQ(read.actionCount, 3u);
    EXPECT_EQ(macroName(read), std::u16string(kMaxMacroNameLength, u'N'));
    EXPECT_EQ(read.name.back(), 0);
}

TEST(StoredMacroRecord, SetNameCutsToTheField)
{
    MacroRecord r;
    r.name.fill(u'z');
    setMacroName(r, u"Short");
    EXPECT_EQ(macroName(r), u"Short");
    EXPECT_EQ(r.name[5], 0);
    EXPECT_EQ(r.name.back(), 0);
    setMacroName(r, std::u16string(22, u'a') + u"\U0001F600");
    EXPECT_EQ(macroName(r), std::u16string(22, u'a'));
    setMacroName(r, std::u16string(40, u'b'));
    EXPECT_EQ(macroName(r), std::u16string(23, u'b'));
}

} // namespace
} // namespace kestrova
