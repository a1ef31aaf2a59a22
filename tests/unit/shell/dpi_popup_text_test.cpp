/*
 * Checks two small conversions for the DPI popup: a reported number into its text, and a stage
 * colour into the choice of dark or light digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "page/dpi_popup_text.h"

namespace kestrova {
namespace {

TEST(DpiPopupText, ADpiReportShowsItsValueWithItsUnit)
{
    struct Case {
        int dpiUnits;
        std::string expected;
    };
    // One unit is 50 DPI, so 153 gives 7650, and zero is still shown as a value.
    const Case cases[] = {{16, "800 DPI"}, {1, "50 DPI"}, {153, "7650 DPI"}, {520, "26000 DPI"}, {0, "0 DPI"}};
    for (const Case& c : cases)
        EXPECT_EQ(dpiPopupText(c.dpiUnits), c.expected) << c.dpiUnits;
}

TEST(DpiPopupText, TheStageNumberIsWrittenInWhicheverOfDarkAndLightReadsBetterOnItsColour)
{
    struct Case {
        Argb colour;
        bool dark;
    };
    // The default stage colours among them: red, green, blue, cyan, yellow, magenta, white.
    const Case cases[] = {{0xFFFF0000, true},  {0xFF00FF00, true}, {0xFF0000FF, false}, {0xFF00FFFF, true},
                          {0xFFFFFF00, true},  {0xFFFF00FF, true}, {0xFFFFFFFF, true},  {0xFF000000, false},
                          {0xFF800000, false}, {0xFF404040, false}};
    // Full red takes dark digits but half red, 0xFF800000, takes light ones, so hue alone does not
    // decide.
    for (const Case& c : cases)
        EXPECT_EQ(darkTextReadsOn(c.colour), c.dark) << std::hex << c.colour;
}

} // namespace
} // namespace kestrova
