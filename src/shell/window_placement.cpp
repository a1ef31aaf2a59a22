/*
 * Picks a screen by one point in the stored title bar, then fits each axis separately by the same
 * rule, size before position.
 */
#include "shell/window_placement.h"

#include <algorithm>
#include <utility>

namespace kestrova {

std::optional<WindowPlacement> restoredPlace(const WindowPlacement& stored, std::span<const ScreenRect> screens,
                                             int minimumWidth, int minimumHeight)
{
    if (stored.width <= 0 || stored.height <= 0)
        return std::nullopt;
    // A window at x 100 and 800 wide is tested at x 500, at most 10 below its top edge.
    const int titleX = stored.x + stored.width / 2;
    const int titleY = stored.y + std::min(kTitleGrabHeight, stored.height) / 2;
    // Right and bottom edges are exclusive, so a point on the border of two adjoining screens
    // belongs to one of them.
    const auto screen = std::ranges::find_if(screens, [&](const ScreenRect& s) {
        return titleX >= s.left && titleX < s.right && titleY >= s.top && titleY < s.bottom;
    });
    if (screen == screens.end())
        return std::nullopt;
    // On a screen smaller than the window's minimum the top left corner stays in view.
    const auto fit = [](int start, int size, int least, int areaStart, int areaSize) {
        const int fitted = std::max(std::min(size, areaSize), least);
        // An 800 wide window at 1500 on a 0 to 1920 screen moves to 1120. The outer max keeps the
        // upper bound from falling below areaStart, which std::clamp requires.
        const int last = std::max(areaStart, areaStart + areaSize - fitted);
        return std::pair{std::clamp(start, areaStart, last), fitted};
    };
    const auto [x, width] = fit(stored.x, stored.width, minimumWidth, screen->left, screen->width());
    const auto [y, height] = fit(stored.y, stored.height, minimumHeight, screen->top, screen->height());
    return WindowPlacement{x, y, width, height};
}

} // namespace kestrova
