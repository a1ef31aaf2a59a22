#pragma once
// Desktops for the focus tests: an X server with an EWMH window manager (openbox), and a headless
// wlroots compositor (sway). Each waits, bounded, until the desktop is ready, and ends what it
// started when it goes.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/run_program.h"

namespace kestrova::test {

// Reads stream until a line holds part (bounded); what was read is kept in seen.
bool waitForLine(ChildProcess& stream, const std::string& part, std::string& seen,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));

class OpenboxDesktop {
public:
    // Sets DISPLAY to its X server.
    OpenboxDesktop();
    // Empty when ready, else what went wrong.
    const std::string& problem() const { return problem_; }
    const std::string& display() const { return x_.display(); }
    // Starts an X program on this display (xclock, xmessage) and returns its window once mapped,
    // found by its WM_CLASS instance; empty when it did not appear.
    std::string startWindow(const std::string& program, const std::vector<std::string>& args, const std::string& instance);
    // The window whose WM_CLASS instance is instance, once there is one (bounded); empty if none.
    std::string findWindow(const std::string& instance);
    // Gives window the input focus (xdotool windowfocus), which openbox follows with
    // _NET_ACTIVE_WINDOW. (openbox turns down xdotool's windowactivate on Xvfb: its request
    // carries no user time, and openbox keeps the focus where it is.)
    bool activate(const std::string& window);
    // Sets _NET_WM_PID on window to the process of the window started last, as toolkits do
    // (the X Toolkit's programs do not).
    bool setPidOfLastStarted(const std::string& window);

private:
    XServer x_;
    std::optional<ChildProcess> windowManager_;
    std::vector<std::unique_ptr<ChildProcess>> clients_;
    std::string problem_;
};

class SwayDesktop {
public:
    // runtime: a private folder for the compositor's sockets, right inside the test's own folder
    // (whose permissions it opens for the compositor's user to pass).
    explicit SwayDesktop(const std::filesystem::path& runtime);
    const std::string& problem() const { return problem_; }
    // The Wayland display's socket name in the runtime folder.
    const std::string& display() const { return display_; }
    // A window of the test's Wayland client with this app id; true once sway shows it.
    bool startWindow(const std::string& appId);
    // swaymsg [app_id="ID"] focus
    bool focus(const std::string& appId);
    ProgramResult swaymsg(const std::vector<std::string>& args);

private:
    std::filesystem::path runtime_;
    std::optional<ChildProcess> compositor_;
    std::vector<std::unique_ptr<ChildProcess>> clients_;
    std::string display_;
    std::string ipcSocket_;
    std::string problem_;
};

} // namespace kestrova::test
