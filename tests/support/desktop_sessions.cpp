/*
 * Brings up a real desktop for a test and drives it through command-line tools. Each constructor
 * starts its server, then blocks in waitForLine until the output shows the desktop ready, and
 * leaves a message in problem_ if that fails; the other methods count on problem_ being empty.
 * Windows are child processes kept in clients_, so they are ended with the desktop object at the
 * latest. The X side addresses windows by the ids xdotool prints, the sway side by app id over the
 * IPC socket found at startup.
 */
#include "support/desktop_sessions.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

namespace kestrova::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string trimmedLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

// The deadline covers all lines together, so a program that keeps printing other lines cannot
// stretch the wait. Lines are consumed from stream; on success the matching one is the last in
// seen, which SwayDesktop relies on.
bool waitForLine(ChildProcess& stream, const std::string& part, std::string& seen, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const std::optional<std::string> line = stream.readLine(left);
        if (!line)
            return false;
        seen += *line + "\n";
        if (line->find(part) != std::string::npos)
            return true;
    }
    return false;
}

OpenboxDesktop::OpenboxDesktop()
{
    if (!x_.ok()) {
        problem_ = "Xvfb did not start";
        return;
    }
    // The X tools (openbox, xdotool) take their display from the environment.
    ::setenv("DISPLAY", x_.display().c_str(), 1);
    windowManager_.emplace("/usr/bin/openbox", std::vector<std::string>{"--sm-disable"});
    // openbox is ready once it announces what it supports on the root window; xprop -spy prints
    // the root window's properties as they are and each one again when it changes.
    ChildProcess spy("/usr/bin/xprop", {"-display", x_.display(), "-root", "-spy"});
    std::string seen;
    if (!waitForLine(spy, "_NET_ACTIVE_WINDOW", seen))
        problem_ = "openbox did not start: " + seen;
}

std::string OpenboxDesktop::startWindow(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& instance)
{
    std::vector<std::string> all{"-display", display()};
    all.insert(all.end(), args.begin(), args.end());
    clients_.push_back(std::make_unique<ChildProcess>(program, all));
    return findWindow(instance);
}

std::string OpenboxDesktop::findWindow(const std::string& instance)
{
    // With --sync xdotool waits until a window matches, and timeout ends that wait after 20
    // seconds. The name is a pattern, so the anchors keep xclock from also matching xclock2.
    const ProgramResult found = runProgram("/usr/bin/timeout", {"20", "/usr/bin/xdotool", "search", "--sync",
                                                                "--classname", "^" + instance + "$"});
    const std::string out = trimmedLine(found.out);
    // Several matches come one per line and the first is taken; no output gives an empty result.
    return out.substr(0, out.find('\n'));
}

bool OpenboxDesktop::activate(const std::string& window)
{
    return runProgram("/usr/bin/timeout", {"20", "/usr/bin/xdotool", "windowfocus", "--sync", window}).exitCode == 0;
}

bool OpenboxDesktop::setPidOfLastStarted(const std::string& window)
{
    if (clients_.empty())
        return false;
    // The window may not have the property yet, so -f tells xprop its format, a 32-bit cardinal.
    return runProgram("/usr/bin/xprop", {"-id", window, "-f", "_NET_WM_PID", "32c", "-set", "_NET_WM_PID",
                                         std::to_string(clients_.back()->pid())})
               .exitCode == 0;
}

SwayDesktop::SwayDesktop(const fs::path& runtime) : runtime_(runtime)
{
    fs::create_directories(runtime_);
    // The compositor's user must reach its folder through the test's own.
    std::error_code ec;
    fs::permissions(runtime_.parent_path(), fs::perms::others_exec, fs::perm_options::add, ec);
    std::ofstream(runtime_ / "sway.config") << "xwayland disable\noutput HEADLESS-1 resolution 1024x768\n";
    std::vector<std::string> command;
    // sway refuses to run as root; it runs as nobody then, in a folder of nobody's.
    if (::geteuid() == 0) {
        // XDG_RUNTIME_DIR is meant to be open to its owner alone, hence mode 0700 and the change
        // of owner.
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (::chown(runtime_.c_str(), 65534, 65534) != 0) {
            problem_ = "cannot give the runtime folder to nobody";
            return;
        }
        command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    command.insert(command.end(), {"sway", "-V", "-c", (runtime_ / "sway.config").string()});
    // The exec replaces the shell, and setpriv does the same in turn, so the pid ChildProcess
    // holds is sway's own and killing it ends the compositor.
    std::string line = "cd '" + runtime_.string() + "' && XDG_RUNTIME_DIR='" + runtime_.string() +
                       "' HOME='" + runtime_.string() +
                       "' WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 exec";
    for (const std::string& part : command)
        line += " " + part;
    // sway logs to standard error, while ChildProcess reads standard output only.
    compositor_.emplace("/bin/sh", std::vector<std::string>{"-c", line + " 2>&1"});
    std::string seen;
    if (!waitForLine(*compositor_, "Running compositor on wayland display", seen)) {
        problem_ = "sway did not start: " + seen;
        return;
    }
    // The line just matched is the last in seen, so rfind lands in it; skipping the 9 characters
    // of "display '" and stopping at the next quote leaves wayland-1 from display 'wayland-1'.
    const std::size_t quote = seen.rfind("display '");
    display_ = seen.substr(quote + 9, seen.find('\'', quote + 9) - quote - 9);
    // The socket's name contains the user and process ids, so it is found by its prefix.
    for (const fs::directory_entry& entry : fs::directory_iterator(runtime_))
        if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0)
            ipcSocket_ = entry.path().string();
    if (ipcSocket_.empty())
        problem_ = "sway has no IPC socket";
}

ProgramResult SwayDesktop::swaymsg(const std::vector<std::string>& args)
{
    std::vector<std::string> all{"10", "/usr/bin/swaymsg", "-s", ipcSocket_};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/usr/bin/timeout", all);
}

bool SwayDesktop::startWindow(const std::string& appId)
{
    // The client is told where the compositor is through the environment it inherits.
    const std::string line = "XDG_RUNTIME_DIR='" + runtime_.string() + "' WAYLAND_DISPLAY='" + display_ +
                             "' QT_QPA_PLATFORM=wayland exec '" KESTROVA_TEST_WAYLAND_WINDOW "' '" + appId + "' 2>&1";
    // The client is kept even if its window never shows, so it is still ended with the desktop.
    clients_.push_back(std::make_unique<ChildProcess>("/bin/sh", std::vector<std::string>{"-c", line}));
    std::string seen;
    return waitForLine(*clients_.back(), "exposed", seen);
}

bool SwayDesktop::focus(const std::string& appId)
{
    return swaymsg({"[app_id=\"" + appId + "\"] focus"}).exitCode == 0;
}

} // namespace kestrova::test
