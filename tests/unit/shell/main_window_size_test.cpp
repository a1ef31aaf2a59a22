/*
 * Checks the rule for the main window's size as a table: skin, wide, minimum and work area extents
 * go in, and one exact size must come out.
 */
#include <gtest/gtest.h>

#include "shell/main_window_rules.h"

namespace kestrova {
namespace {

TEST(MainWindowSize, TheWideSizeWhereItFitsElseTheSkinsWithinTheScreenButNeverBelowTheLayoutsNeeds)
{
    struct Case {
        const char* screen;
        Extent skin, minimum, workArea, expected;
        Extent wide = {1840, 960};
    };
    // The figures agree with a cap of 98 percent of the width and 94 percent of the height,
    // rounded down: 1024 x 768 allows 1003 x 721. At 2560 x 1000 the height cap is 940, too low
    // for the wide size's 960.
    const Case cases[] = {
        {"large screen", {1200, 780}, {900, 600}, {2560, 1400}, {1840, 960}},
        {"1280 x 800", {1200, 780}, {900, 600}, {1280, 800}, {1200, 752}},
        {"1024 x 768", {1200, 780}, {900, 600}, {1024, 768}, {1003, 721}},
        {"full HD beside a panel", {1200, 780}, {900, 600}, {1920, 1040}, {1840, 960}},
        {"full HD, no wide size", {1200, 780}, {900, 600}, {1920, 1040}, {1200, 780}, {0, 0}},
        {"wide enough but too low", {1200, 780}, {900, 600}, {2560, 1000}, {1200, 780}},
        {"smaller than the layout", {1200, 780}, {900, 600}, {800, 600}, {900, 600}},
        {"no screen known", {1200, 780}, {900, 600}, {0, 0}, {1200, 780}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainWindowSize(c.skin, c.wide, c.minimum, c.workArea), c.expected) << c.screen;
}

} // namespace
} // namespace kestrova
