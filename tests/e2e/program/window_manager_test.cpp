// The program under a window manager (openbox on its own X server), as a desktop user meets it:
// how it starts from the autostart entry, and how its frameless window is resized, maximised and
// found again where it was left.

#include <cstdio>
#include <optional>
#include <ostream>

#include "program_on_x.h"
#include "support/desktop_sessions.h"

namespace kestrova::test {
namespace {

class ProgramOnOpenbox : public ProgramOnX {
protected:
    void SetUp() override
    {
        ProgramOnX::SetUp();
        desktop.emplace(); // the X tools and the program take openbox's display from here on
        ASSERT_EQ(desktop->problem(), "");
    }

    // The main window, mapped or not, once the program has made it (bounded).
    static std::string anyWindow()
    {
        return trimmed(sh(std::string("timeout 20 xdotool search --sync --name '") + kWindowTitle + "' | head -n 1").out);
    }

    // The window manager's state of window once it is `state` (bounded); the last one seen otherwise.
    static std::string waitForState(const std::string& window, const std::string& state)
    {
        std::string seen;
        for (int attempt = 0; attempt < 50; ++attempt) {
            seen = trimmed(sh("xprop -id " + window + " WM_STATE | sed -n 's/.*window state: *//p'").out);
            if (seen == state)
                break;
            sh("xdotool sleep 0.1");
        }
        return seen;
    }

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Geometry&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Geometry& g)
    {
        return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
    }

    static Geometry geometryOf(const std::string& window)
    {
        Geometry g;
        const std::string out = sh("xdotool getwindowgeometry --shell " + window).out;
        std::sscanf(out.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &g.x, &g.y, &g.width, &g.height);
        return g;
    }

    // The window's geometry once done(geometry) holds (bounded); the last one seen otherwise.
    template <class Done>
    static Geometry waitForGeometry(const std::string& window, Done done)
    {
        Geometry seen;
        for (int attempt = 0; attempt < 50; ++attempt) {
            seen = geometryOf(window);
            if (done(seen))
                break;
            sh("xdotool sleep 0.1");
        }
        return seen;
    }

    static bool maximized(const std::string& window)
    {
        return sh("xprop -id " + window + " _NET_WM_STATE").out.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
    }

    // Presses the left button at (x, y) on the screen, moves by (dx, dy) in steps and lets go
    // (xdotool takes no negative coordinates: stay on the screen).
    // The window manager takes the pointer a moment after the press (the program asks it to),
    // as it would for a hand on the mouse.
    static void drag(int x, int y, int dx, int dy)
    {
        std::string steps;
        for (int step = 1; step <= 4; ++step)
            steps += " mousemove " + std::to_string(x + dx * step / 4) + " " + std::to_string(y + dy * step / 4) + " sleep 0.05";
        sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1 sleep 0.2" + steps + " sleep 0.2 mouseup 1");
    }

    // A double click on the title bar, at the window's title.
    static bool doubleClickTheTitle()
    {
        const std::optional<AccessibleObject> title = control({"label", kMainWindow, std::nullopt, kMainWindow});
        return title && sh("xdotool " + moveTo(*title) + " click --repeat 2 --delay 60 1").exitCode == 0;
    }

    std::optional<OpenboxDesktop> desktop;
};

TEST_F(ProgramOnOpenbox, TheAutostartEntryStartsTheProgramOutOfTheWay)
{
    struct Case {
        std::vector<std::string> args;
        const char* state; // without a tray, an autostart leaves the window minimised
    };
    const Case cases[] = {{{"--simulate=2.4g"}, "Normal"}, {{"--simulate=2.4g", "-auto"}, "Iconic"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        ChildProcess program(KESTROVA_PROGRAM_PATH, c.args);
        ASSERT_TRUE(program.started());
        const std::optional<std::string> line = program.readLine(20s);
        ASSERT_TRUE(line.has_value() && line->rfind(kSocketLine, 0) == 0) << line.value_or("no line");
        const std::string window = anyWindow();
        ASSERT_FALSE(window.empty()) << "the program made no main window";
        EXPECT_EQ(waitForState(window, c.state), c.state);
        ASSERT_NO_FATAL_FAILURE(endWithSigterm(program));
    }
}

TEST_F(ProgramOnOpenbox, TheWindowResizesFromEveryEdgeMaximisesAndReopensWhereItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(withAccessibility());
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    std::string socket, window;
    ASSERT_NO_FATAL_FAILURE(startSimulated(program, socket, window));
    const Geometry first = waitForGeometry(window, [](const Geometry& g) { return g.width > 0; });

    // The bottom right corner, then the left edge: the window follows the pointer.
    drag(first.x + first.width - 2, first.y + first.height - 2, 60, 40);
    const Geometry corner =
        waitForGeometry(window, [&](const Geometry& g) { return g.width > first.width && g.height > first.height; });
    EXPECT_GT(corner.width, first.width);
    EXPECT_GT(corner.height, first.height);
    EXPECT_EQ(corner.x, first.x);
    drag(corner.x + 1, corner.y + corner.height / 2, 50, 0);
    const Geometry left = waitForGeometry(window, [&](const Geometry& g) { return g.x > corner.x; });
    EXPECT_GT(left.x, corner.x);
    EXPECT_EQ(left.x + left.width, corner.x + corner.width);
    EXPECT_EQ(left.height, corner.height);

    // The title bar's double-click maximises the window and gives its size back.
    ASSERT_TRUE(doubleClickTheTitle()) << describe(tree());
    const Geometry full = waitForGeometry(window, [](const Geometry& g) { return g.width == 1280 && g.height == 800; });
    EXPECT_EQ(full, (Geometry{0, 0, 1280, 800}));
    EXPECT_TRUE(maximized(window));
    ASSERT_TRUE(doubleClickTheTitle()) << describe(tree());
    EXPECT_EQ(waitForGeometry(window, [&](const Geometry& g) { return g == left; }), left);
    EXPECT_FALSE(maximized(window));

    const Geometry moved = waitForGeometry(window, [](const Geometry&) { return true; });
    ASSERT_NO_FATAL_FAILURE(endWithSigterm(program));

    // The next start opens the window where it was left.
    ChildProcess again(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    ASSERT_NO_FATAL_FAILURE(startSimulated(again, socket, window));
    EXPECT_EQ(waitForGeometry(window, [&](const Geometry& g) { return g == moved; }), moved);
    ASSERT_NO_FATAL_FAILURE(endWithSigterm(again));
}

} // namespace
} // namespace kestrova::test
