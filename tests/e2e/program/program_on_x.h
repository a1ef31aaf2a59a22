#pragma once
// The real program on its own X server against the virtual mouse, for the end-to-end tests:
// a private runtime, configuration and Data folder, the window found by its title, shell
// commands for the X tools, and the program ended by SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child_process.h"
#include "support/file_text.h"
#include "platform/control_socket.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrova::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr char kSocketLine[] = "Simulated mouse control socket: ";
inline constexpr char kWindowTitle[] = "^Kestrova gaming mouse$";

inline std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The tools are asked through the shell only where a pipe is needed; `timeout` bounds the
// blocking searches.
inline ProgramResult sh(const std::string& command) { return runProgram("/bin/sh", {"-c", command}); }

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

    // The top-most visible window on the root, as a decimal id like xdotool's.
    static std::string topWindow()
    {
        const ProgramResult tree = sh("xwininfo -root -children | sed -n 's/^ *\\(0x[0-9a-f]*\\) .*/\\1/p' "
                                      "| head -n 1");
        const std::string hex = trimmed(tree.out);
        return hex.empty() ? std::string() : std::to_string(std::stoul(hex, nullptr, 16));
    }
    // The colour of one pixel of window, as "r g b".
    static std::string pixel(const std::string& window, int x, int y)
    {
        return trimmed(sh("xwd -silent -id " + window + " | xwdtopnm 2>/dev/null | pnmcut -left " + std::to_string(x) +
                          " -top " + std::to_string(y) + " -width 1 -height 1 | pnmtoplainpnm | tail -n 1")
                           .out);
    }

    // The running instance raises itself when it takes the request, a moment after the second
    // start has ended; the wait is bounded.
    static bool becomesTopWindow(const std::string& window)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (topWindow() == window)
                return true;
            sh("xdotool sleep 0.1");
        }
        return false;
    }

    TempDir dir;
    fs::path runtime = dir / "runtime";
    fs::path data = dir / "Data";
    XServer x;
};

} // namespace kestrova::test
