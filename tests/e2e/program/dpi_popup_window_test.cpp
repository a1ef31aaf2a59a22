// The DPI popup under a window manager (openbox on its own X server): a tool window above the
// others that the task bar, the pager and Alt+Tab leave out, and that never takes the focus.

#include <algorithm>
#include <optional>
#include <vector>

#include "program_on_x.h"
#include "support/desktop_sessions.h"

namespace kestrova::test {
namespace {

class DpiPopupOnOpenbox : public ProgramOnX {
protected:
    void SetUp() override
    {
        ProgramOnX::SetUp();
        desktop.emplace();
        ASSERT_EQ(desktop->problem(), "");
    }

    // The program's visible windows of the popup's size.
    static std::vector<std::string> popupsShown()
    {
        std::vector<std::string> popups;
        std::istringstream windows(sh("xdotool search --onlyvisible --class kestrova").out);
        for (std::string window; std::getline(windows, window);)
            if (!window.empty() && sh("xdotool getwindowgeometry " + window).out.find("Geometry: 200x50") != std::string::npos)
                popups.push_back(window);
        return popups;
    }
    // The program's visible window of the popup's size, once there is one (bounded). The DPI
    // button is pressed once a second meanwhile, so that a slow machine still finds the popup
    // within the two seconds it stays after a press. Once found, the button is pressed again
    // and the popup seen still up: a report while it shows keeps the same window and gives it
    // its two seconds anew, so that what the caller does next (a look, an Alt+Tab that a window
    // going would end) is not cut short by the close of a popup found late in its time.
    static std::string popupWindow(const std::string& socket)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (attempt % 10 == 0 && sendControlCommand(socket, "press dpi").value_or("") != "ok")
                return {};
            const std::vector<std::string> found = popupsShown();
            if (!found.empty()) {
                if (sendControlCommand(socket, "press dpi").value_or("") != "ok")
                    return {};
                const std::vector<std::string> still = popupsShown();
                if (std::find(still.begin(), still.end(), found.front()) != still.end())
                    return found.front();
                continue;
            }
            sh("xdotool sleep 0.1");
        }
        return {};
    }
    static std::string property(const std::string& window, const char* names)
    {
        return trimmed(sh("xprop -id " + window + " " + names).out);
    }
    static std::string activeWindow()
    {
        const std::string line = sh("xprop -root _NET_ACTIVE_WINDOW").out;
        const std::size_t hex = line.find("0x");
        return hex == std::string::npos ? std::string() : std::to_string(std::stoul(line.substr(hex), nullptr, 16));
    }
    // The window that has the focus once it is no longer `from` (bounded); `from` otherwise.
    static std::string focusMovesFrom(const std::string& from)
    {
        std::string now = from;
        for (int attempt = 0; attempt < 50 && now == from; ++attempt) {
            sh("xdotool sleep 0.1");
            now = activeWindow();
        }
        return now;
    }

    std::optional<OpenboxDesktop> desktop;
};

TEST_F(DpiPopupOnOpenbox, IsAToolWindowOutOfTheTaskBarAndOfAltTab)
{
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    std::string socket, main;
    startSimulated(program, socket, main);
    if (HasFatalFailure())
        return;
    const std::string other = desktop->startWindow("/usr/bin/xlogo", {"-name", "cover"}, "cover");
    ASSERT_FALSE(other.empty());
    ASSERT_TRUE(desktop->activate(main));

    const std::string popup = popupWindow(socket);
    ASSERT_FALSE(popup.empty()) << "no DPI popup";

    // One look, well within the two seconds the popup stays.
    const std::string seen = property(popup, "_NET_WM_WINDOW_TYPE _NET_WM_STATE WM_HINTS");
    for (const char* expected : {"_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                 "_NET_WM_STATE_ABOVE", "input focus: False"})
        EXPECT_NE(seen.find(expected), std::string::npos) << expected << " in\n" << seen;
    EXPECT_EQ(activeWindow(), main) << "showing the popup left the focus where it was";

    // Alt+Tab goes from the main window to the other program and back, never to the popup. The
    // popup is up before each Alt+Tab: openbox ends a switch when a window comes or goes.
    ASSERT_FALSE(popupWindow(socket).empty());
    sh("xdotool key alt+Tab");
    EXPECT_EQ(focusMovesFrom(main), other);
    ASSERT_FALSE(popupWindow(socket).empty());
    sh("xdotool key alt+Tab");
    EXPECT_EQ(focusMovesFrom(other), main);

    ASSERT_NO_FATAL_FAILURE(endWithSigterm(program));
}

} // namespace
} // namespace kestrova::test
