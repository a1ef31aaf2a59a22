// The program under a window manager (openbox on its own X server), as a desktop user meets it:
// how it starts from the autostart entry.

#include <optional>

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

} // namespace
} // namespace kestrova::test
