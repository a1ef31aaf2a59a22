/*
 * Checks where a stored window place is put back, given the screens present now. A place that can
 * still be reached is fitted into its screen; one that cannot, or that has no width, gives no
 * place.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shell/window_placement.h"

namespace kestrova {
namespace {

// Two screens side by side, the second one left of the primary one (negative positions), and a
// panel along the top of the primary one.
const std::vector<ScreenRect> kScreens = {{0, 32, 1920, 1080}, {-1280, 0, 0, 1024}};
constexpr int kLeastWidth = 1000;
constexpr int kLeastHeight = 700;

TEST(WindowPlacementRule, ThePlaceIsKeptOnAScreenThatIsStillThereAndFittedToIt)
{
    struct Case {
        const char* what;
        WindowPlacement stored;
        std::optional<WindowPlacement> expected;
    };
    // A screen is given by its edges, a placement by position and size. In the overhang case 1000
    // + 1200 reaches 2200, 280 past the edge at 1920, so x becomes 720. The left screen runs from
    // -1280 to 0, which cuts a width of 1600 to 1280.
    const Case cases[] = {
        {"wholly on the primary screen", {100, 80, 1200, 780}, WindowPlacement{100, 80, 1200, 780}},
        {"wholly on the screen to the left", {-1200, 50, 1100, 800}, WindowPlacement{-1200, 50, 1100, 800}},
        {"hanging over the right edge: moved in", {1000, 100, 1200, 780}, WindowPlacement{720, 100, 1200, 780}},
        {"partly under the panel: moved down", {100, 25, 1200, 780}, WindowPlacement{100, 32, 1200, 780}},
        {"larger than the screen: shrunk to it", {-1280, 0, 1600, 1200}, WindowPlacement{-1280, 0, 1280, 1024}},
        {"the screen it was on is gone", {2100, 100, 1200, 780}, std::nullopt},
        {"its title bar is off every screen", {100, 1070, 1200, 780}, std::nullopt},
        {"nothing sensible stored", {100, 100, 0, 780}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoredPlace(c.stored, kScreens, kLeastWidth, kLeastHeight), c.expected) << c.what;
}

TEST(WindowPlacementRule, AScreenSmallerThanTheWindowsMinimumKeepsItsTopLeftCornerInView)
{
    const ScreenRect small[] = {{0, 0, 800, 600}};
    // The minimum beats the screen: 1200 x 780 shrinks to 1000 x 700, not 800 x 600, and the rest
    // hangs over on the right and at the bottom.
    EXPECT_EQ(restoredPlace({50, 40, 1200, 780}, small, kLeastWidth, kLeastHeight), (WindowPlacement{0, 0, 1000, 700}));
}

} // namespace
} // namespace kestrova
