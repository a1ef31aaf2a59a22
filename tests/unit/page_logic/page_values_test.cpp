/*
 * Checks the conversions between stored profile numbers and what the page displays: typed DPI,
 * timer and percentage labels, and colours. The DPI table goes from text to stage value and back
 * to the corrected text, while the other tests compare single results.
 */
#include "page/page_values.h"

#include <gtest/gtest.h>

#include "protocol/byte_io.h"

#include "page_texts.h"

namespace kestrova {
namespace {

struct DpiCase {
    std::u16string typed;
    int stageValue;
    std::u16string shown;
};
void PrintTo(const DpiCase& c, std::ostream* os) { *os << "typed \"" << utf16ToUtf8(c.typed) << '"'; }

class DpiEdit : public ::testing::TestWithParam<DpiCase> {};

TEST_P(DpiEdit, IsHeldBetween50And26000InStepsOf50)
{
    const DpiEntry entry = readDpiEdit(GetParam().typed);
    EXPECT_EQ(entry.stageValue, GetParam().stageValue);
    EXPECT_EQ(entry.text, GetParam().shown);
}

// Values are rounded down to a step and then held in range: 1234 / 50 gives 24, shown as 1200,
// while 25 gives 0 and is raised to 1. Empty or non-numeric text ends at the minimum, and a number
// too long for an int at the maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, DpiEdit,
    ::testing::Values(DpiCase{u"25", 1, u"50"}, DpiCase{u"30000", 520, u"26000"}, DpiCase{u"1234", 24, u"1200"},
                      DpiCase{u"", 1, u"50"}, DpiCase{u"0", 1, u"50"}, DpiCase{u"50", 1, u"50"},
                      DpiCase{u"99", 1, u"50"}, DpiCase{u"100", 2, u"100"}, DpiCase{u"25999", 519, u"25950"},
                      DpiCase{u"26000", 520, u"26000"}, DpiCase{u"800", 16, u"800"},
                      DpiCase{u"99999999999999", 520, u"26000"}, DpiCase{u"12a3", 1, u"50"}));

TEST(PageLabels, TimersAreShownInTheirUnits)
{
    test::PageTexts texts;
    EXPECT_EQ(lightOffLabel(2, texts), u"Lights off after 60 seconds");
    EXPECT_EQ(lightOffLabel(0, texts), u"Lights off after 0 seconds");
    EXPECT_EQ(sleepLabel(6, texts), u"Sleep after 6 minutes");
    EXPECT_EQ(debounceLabel(4), u"8 ms");
    EXPECT_EQ(dpiText(16), u"800");
    EXPECT_EQ(dpiText(520), u"26000");
}

TEST(PageLabels, TheLightingSlidersAreShownAsAShareOfTheirScale)
{
    test::PageTexts texts;
    EXPECT_EQ(brightnessLabel(0, texts), u"0 %");
    // Brightness is a share of 15: 8 * 100 / 15 is 53 after truncation.
    EXPECT_EQ(brightnessLabel(8, texts), u"53 %");
    EXPECT_EQ(brightnessLabel(15, texts), u"100 %");
    EXPECT_EQ(brightnessLabel(99, texts), u"100 %") << "a value out of range is shown at the end of the scale";
    // The slowest speed still moves, so it is not 0 %.
    EXPECT_EQ(speedLabel(0, texts), u"10 %");
    EXPECT_EQ(speedLabel(9, texts), u"100 %");
    // A language that writes the sign first, and one whose file lacks the text.
    texts.percent = u"%%1";
    // Only %1 is replaced, so the other percent sign stays. With an empty pattern the number and
    // sign are still shown, and speed 4 is (4 + 1) * 10 = 50.
    EXPECT_EQ(brightnessLabel(8, texts), u"%53");
    texts.percent = u"";
    EXPECT_EQ(speedLabel(4, texts), u"50 %");
}

TEST(PageColours, TravelBetweenTheRecordAndTheControls)
{
    EXPECT_EQ(opaqueColour(Colour{255, 64, 0, 0}), 0xFFFF4000u);
    // The fourth byte of a stored colour never shows as alpha.
    EXPECT_EQ(opaqueColour(Colour{1, 2, 3, 0x7F}), 0xFF010203u);
    // Red sits above green and blue: 0x1E, 0xB4, 0x0A become 30, 180, 10. The alpha byte is
    // dropped, so both inputs store the same colour.
    EXPECT_EQ(storedColour(0xFF1EB40A), (Colour{30, 180, 10, 0}));
    EXPECT_EQ(storedColour(0x001EB40A), (Colour{30, 180, 10, 0}));
}

} // namespace
} // namespace kestrova
