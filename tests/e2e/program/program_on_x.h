#pragma once
// The real program on its own X server against the virtual mouse, for the end-to-end tests:
// a private runtime, configuration and Data folder, the window found by its title, shell
// commands for the X tools, and the program ended by SIGTERM. With accessibility on, its
// controls are found by their names and clicked where the accessibility bus says they are.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "support/accessibility_session.h"
#include "support/accessible_tree.h"
#include "support/child_process.h"
#include "support/eventually.h"
#include "support/file_text.h"
#include "support/mouse_state_line.h"
#include "platform/control_socket.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/text_contrast.h"

namespace kestrova::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr char kSocketLine[] = "Simulated mouse control socket: ";
inline constexpr char kWindowTitle[] = "^Kestrova gaming mouse$";
// The main window's name on the accessibility bus.
inline constexpr char kMainWindow[] = "Kestrova gaming mouse";

inline std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The tools are asked through the shell only where a pipe is needed; `timeout` bounds the
// blocking searches.
inline ProgramResult sh(const std::string& command) { return runProgram("/bin/sh", {"-c", command}); }

// Asks again every quarter second, within a bound well above what a slow machine takes.
template <class Condition>
bool soon(Condition done)
{
    return eventually(done, 20s, 250ms);
}

// The virtual mouse's line as it is, for a failure's message.
inline std::string stateLine(const std::string& socket) { return sendControlCommand(socket, "state").value_or("no answer"); }

class ProgramOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ok()) << "Xvfb did not start";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        // Everything the program finds through the environment is private to this test.
        ::setenv("DISPLAY", x.display().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        ::setenv("KESTROVA_DATA_DIR", data.c_str(), 1);
        ::setenv("LANGUAGE", "en_US", 1);
        ::unsetenv("QT_QPA_PLATFORM");
        // No session bus: the developer's own would take the program's tray item and
        // notifications, and one started on demand would leave its files in the runtime folder.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    }

    std::string findWindow()
    {
        const auto found =
            sh(std::string("timeout 20 xdotool search --sync --onlyvisible --name '") + kWindowTitle + "' | head -n 1");
        return trimmed(found.out);
    }

    // The program's socket line and main window, once it has started against the virtual mouse.
    void startSimulated(ChildProcess& program, std::string& socket, std::string& window)
    {
        ASSERT_TRUE(program.started());
        const std::optional<std::string> line = program.readLine(20s);
        ASSERT_TRUE(line.has_value() && line->rfind(kSocketLine, 0) == 0) << line.value_or("no line");
        socket = line->substr(sizeof kSocketLine - 1);
        window = findWindow();
        ASSERT_FALSE(window.empty()) << "the main window did not appear";
    }

    // SIGTERM takes the tray menu's way out and ends the program with 0.
    static void endWithSigterm(ChildProcess& program)
    {
        program.signal(SIGTERM);
        const std::optional<int> code = program.waitForExit(20s);
        ASSERT_TRUE(code.has_value()) << "the program did not end";
        EXPECT_EQ(*code, 0);
    }

    // The faint texts of a window's picture once it has settled (the same picture `steady`
    // times in a row, a quarter second apart), which is also kept beside the test's other files.
    std::vector<FaintText> faintIn(const std::string& window, const std::string& name, int steady = 1)
    {
        const fs::path shot = dir / (name + ".ppm");
        const auto take = [&] {
            EXPECT_EQ(sh("xwd -silent -id " + window + " | xwdtopnm > " + shot.string() + " 2>/dev/null").exitCode, 0);
            return readFile(shot);
        };
        std::string last = take();
        int same = 0;
        EXPECT_TRUE(soon([&] {
            const std::string before = std::exchange(last, take());
            same = before == last ? same + 1 : 0;
            return same >= steady;
        })) << name << " kept changing";
        const std::optional<Picture> picture = readPpm(shot);
        EXPECT_TRUE(picture.has_value()) << name;
        return picture ? faintText(*picture) : std::vector<FaintText>{};
    }

    // The windows on the root, top-most first, as decimal ids like xdotool's.
    static std::vector<std::string> stackedWindows()
    {
        std::istringstream ids(sh("xwininfo -root -children | sed -n 's/^ *\\(0x[0-9a-f]*\\) .*/\\1/p'").out);
        std::vector<std::string> windows;
        for (std::string hex; ids >> hex;)
            windows.push_back(std::to_string(std::stoul(hex, nullptr, 16)));
        return windows;
    }
    static std::string topWindow()
    {
        const std::vector<std::string> windows = stackedWindows();
        return windows.empty() ? std::string() : windows.front();
    }
    // The top-most one that is shown (Qt keeps unmapped windows of its own there too).
    static std::string topShownWindow()
    {
        for (const std::string& id : stackedWindows())
            if (sh("xwininfo -id " + id).out.find("Map State: IsViewable") != std::string::npos)
                return id;
        return {};
    }

    // The running instance raises itself when it takes the request, a moment after the second
    // start has ended; the wait is bounded.
    static bool becomesTopWindow(const std::string& window)
    {
        return soon([&] { return topWindow() == window; });
    }

    // A bus of the test's own on which the program, started afterwards, serves its windows.
    void withAccessibility()
    {
        accessibility.emplace(dir / "accessibility");
        ASSERT_EQ(accessibility->problem(), "");
    }

    static std::vector<AccessibleObject> tree() { return accessibleTree("kestrova"); }

    // The control once it is in sight (bounded): a control of a page scrolled out of view is
    // brought in with the wheel over the page's scroll bar, as a user would.
    static std::optional<AccessibleObject> control(const ControlQuery& query)
    {
        std::optional<AccessibleObject> found;
        soon([&] {
            const std::vector<AccessibleObject> objects = tree();
            found = findShowing(objects, query);
            if (!found || found->inSight())
                return found.has_value();
            const std::optional<AccessibleObject> bar =
                findShowing(objects, {"scroll bar", "", std::nullopt, found->window});
            if (bar && bar->inSight()) {
                const bool below = found->place.y > bar->inView.y + bar->inView.height / 2;
                sh("xdotool " + moveTo(*bar) + " click --repeat 3 --delay 50 " + (below ? "5" : "4"));
            }
            return false;
        });
        return found && found->inSight() ? found : std::nullopt;
    }

    // The xdotool command that moves the pointer to the middle of the part of object in view.
    static std::string moveTo(const AccessibleObject& object)
    {
        return "mousemove " + std::to_string(object.inView.x + object.inView.width / 2) + " " +
               std::to_string(object.inView.y + object.inView.height / 2);
    }

    // A click on the control once it is in sight; false when it did not come.
    static bool click(const ControlQuery& query)
    {
        const std::optional<AccessibleObject> found = control(query);
        return found && sh("xdotool " + moveTo(*found) + " click 1").exitCode == 0;
    }

    // Clicks the control until done() holds (bounded). A click that came before the window took
    // clicks, or while its layout still moved, is given again, once a second (a click while a
    // menu is still coming up would close it again); the control's place is read anew each time.
    template <class Done>
    static bool clickUntil(const ControlQuery& query, Done done)
    {
        int asked = 0;
        return soon([&] {
            if (done())
                return true;
            if (asked++ % 4 == 0)
                click(query);
            return false;
        });
    }

    // The window that came up over main after a click on the control; empty when none came.
    static std::string clickUntilAWindowOpens(const std::string& main, const ControlQuery& query)
    {
        std::string opened;
        clickUntil(query, [&] {
            const std::string top = topShownWindow();
            if (!top.empty() && top != main)
                opened = top;
            return !opened.empty();
        });
        return opened;
    }

    TempDir dir;
    fs::path runtime = dir / "runtime";
    fs::path data = dir / "Data";
    XServer x;
    std::optional<AccessibilitySession> accessibility;
};

} // namespace kestrova::test
