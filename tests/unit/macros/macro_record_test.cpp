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

// The image of macro.data and .macro files: the name (24 UTF-16 units), the repeat count, the
// action count, then 190 actions of 16 bytes, little-endian.
TEST(MacroImage, FieldsSitAtTheirOffsetsAndEveryByteSurvives)
{
    MacroRecord r;
    setMacroName(r, u"Jp");
    r.importedRepeat = 0x01020304;
    r.actionCount = 2;
    r.actions[1] = move(-2, 300, 500);
    r.actions[189] = press(0x04, 7);
    const auto image = writeMacroRecord(r);
    ASSERT_EQ(image.size(), 3096u);
    const std::pair<std::size_t, std::uint8_t> bytes[] = {
        {0, 'J'}, {2, 'p'}, {4, 0}, {48, 0x04}, {51, 0x01}, {52, 2}, {56 + 16 + 4, 500 & 0xFF},
        {56 + 16 + 8, 0xFE}, {56 + 16 + 12, 300 & 0xFF}, {56 + 189 * 16 + 1, 0x04}, {56 + 189 * 16 + 4, 7},
    };
    for (const auto& [offset, value] : bytes)
        EXPECT_EQ(image[offset], value) << "offset " << offset;
    EXPECT_EQ(readMacroRecord(image), r);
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
