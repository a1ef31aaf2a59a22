// One program per user and per Data folder, whatever is done to the ways it keeps to one: a flood
// of idle clients on its instance socket under a low descriptor limit, a private runtime folder
// that another user took first, kestrova-ctl writing the stores while it runs, and the session
// bus going away.

#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "macros/macro_file.h"
#include "platform/unique_fd.h"
#include "support/disk_store_files.h"
#include "support/private_bus.h"
#include "program_on_x.h"

namespace kestrova::test {
namespace {

// Waits (bounded) for `name` to be renamed into or made in `folder`; false when it was not.
bool waitForWrite(const UniqueFd& watch, const std::string& name)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd changed{watch.get(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&changed, 1, static_cast<int>(left.count())) != 1)
            return false;
        alignas(inotify_event) char events[4096];
        const ssize_t n = ::read(watch.get(), events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && name == event->name)
                return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// A later start brings the running window to the front (over another window: `raised` says
// whether it came up), and a change from the mouse is still saved.
void expectTheRunningProgramStillServes(const fs::path& data, const std::string& control,
                                        const std::function<bool()>& raised)
{
    ChildProcess cover("/usr/bin/xlogo", {"-geometry", "1280x800+0+0"});
    ASSERT_FALSE(trimmed(sh("timeout 20 xdotool search --sync --onlyvisible --class XLogo").out).empty());
    const ProgramResult second = runProgram(KESTROVA_PROGRAM_PATH, {"--simulate=cable"});
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_TRUE(raised()) << "the running window was not brought to the front";

    const UniqueFd watch(::inotify_init1(IN_CLOEXEC));
    ASSERT_GE(::inotify_add_watch(watch.get(), (data / "ms_5").c_str(), IN_MOVED_TO), 0);
    ASSERT_EQ(sendControlCommand(control, "press dpi").value_or(""), "ok");
    EXPECT_TRUE(waitForWrite(watch, "pro.data")) << "the store was not written";
}

// A client that connects and never says a word. The connect waits (2 s at most) while the
// server's queue of new connections is full.
UniqueFd idleClient(const fs::path& socketPath)
{
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const timeval limit{2, 0};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return fd;
}

TEST_F(ProgramOnX, AFloodOfIdleClientsNeitherLocksOutAStartNorStarvesTheStores)
{
    // Far more clients than the program may open descriptors.
    ChildProcess program("/bin/sh", {"-c", std::string("ulimit -n 200; exec '") + KESTROVA_PROGRAM_PATH +
                                               "' --simulate=cable"});
    std::string control, window;
    startSimulated(program, control, window);
    if (HasFatalFailure())
        return;
    const fs::path instance = runtime / "Kestrova-gaming-mouse.sock";
    ASSERT_TRUE(fs::is_socket(instance));
    std::vector<UniqueFd> idle;
    for (int i = 0; i < 400; ++i)
        idle.push_back(idleClient(instance));
    EXPECT_TRUE(fs::is_socket(instance)) << "the instance socket stays while the program runs";

    expectTheRunningProgramStillServes(data, control, [&window] { return becomesTopWindow(window); });
    endWithSigterm(program);
}

// The session bus going away under the windowed program: a later start still brings its window
// to the front, a press on the mouse is still saved, and the program ends as it should.
TEST_F(ProgramOnX, TheWindowAndTheMouseOutliveTheSessionBus)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=cable"});
    std::string control, window;
    startSimulated(program, control, window);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(bus.waitForOwner("org.kestrova.Kestrova1"));
    bus.stop();

    expectTheRunningProgramStillServes(data, control, [&window] { return becomesTopWindow(window); });
    endWithSigterm(program);
}

// XDG_RUNTIME_DIR is unset and the folder the program would use instead is not this user's: the
// program runs without its instance socket, but the lock in its Data folder still keeps a second
// one away from the same stores, and kestrova-ctl does not write them behind its back.
TEST_F(ProgramOnX, WithoutAPrivateRuntimeFolderTheDataFolderKeepsOneInstance)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const fs::path taken = tmp / ("kestrova-" + std::to_string(::geteuid()));
    // As root another user's folder can be made; otherwise a file there is as unusable.
    fs::create_directory(taken);
    if (::geteuid() != 0 || ::chown(taken.c_str(), 65534, 65534) != 0) {
        fs::remove(taken);
        std::ofstream(taken) << "not a folder";
    }
    const fs::path errors = dir / "second.txt";
    ChildProcess first(KESTROVA_PROGRAM_PATH, {"--simulate=cable"});
    ASSERT_TRUE(first.started());
    ASSERT_FALSE(findWindow().empty()) << "the main window did not appear";

    ChildProcess second("/bin/sh", {"-c", std::string("exec '") + KESTROVA_PROGRAM_PATH + "' --simulate=cable 2>'" +
                                              errors.string() + "'"});
    EXPECT_EQ(second.waitForExit(20s), std::optional<int>(1)) << readFile(errors);
    EXPECT_NE(readFile(errors).find("another instance is running"), std::string::npos) << readFile(errors);

    const fs::path macro = dir / "jump.macro";
    MacroRecord jump;
    setMacroName(jump, u"Jump");
    ASSERT_TRUE(writeMacroFile(diskFiles(), macro, jump));
    const ProgramResult import = runProgram(KESTROVA_CTL_PATH, {"macro", "import", macro.string()});
    EXPECT_EQ(import.exitCode, 16) << import.err;
    EXPECT_NE(import.err.find("the program is running"), std::string::npos) << import.err;

    endWithSigterm(first);
    ::unsetenv("TMPDIR");
    const ProgramResult after = runProgram(KESTROVA_CTL_PATH, {"macro", "import", macro.string()});
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

} // namespace
} // namespace kestrova::test
