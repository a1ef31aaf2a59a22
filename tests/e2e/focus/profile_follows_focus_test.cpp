// The program against the virtual mouse on two desktops, with three profiles that differ in
// their debounce time and rules for two applications: on openbox over Xvfb (X11) and on headless
// sway (wlroots), focus moved by the desktop's own tools. The selected profile follows the
// application in front, and so does the mouse; every other window gets the default profile.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/control_socket.h"
#include "profiles/app_rules_file.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_store.h"
#include "protocol/byte_io.h"
#include "support/child_process.h"
#include "support/desktop_sessions.h"
#include "support/disk_store_files.h"
#include "support/eventually.h"
#include "support/mouse_state_line.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kSocketLine[] = "Simulated mouse control socket: ";

// No text is looked up when the store loads a file that holds profiles.
class NoTexts final : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile"; }
};

// Profiles Start, Desktop, Clock and Message with debounce 3, 1, 5 and 9; Start is selected (the
// program's first read-back gives it the mouse's own values).
void writeStores(const fs::path& data, const std::string& clockApp, const std::string& messageApp)
{
    const StoreFiles& files = diskFiles();
    ProfileStore store(files, ProfileStore::filePathIn(files, data));
    const std::pair<const char16_t*, int> profiles[] = {{u"Start", 3}, {u"Desktop", 1}, {u"Clock", 5}, {u"Message", 9}};
    for (const auto& [name, debounce] : profiles) {
        ProfileConfig p = defaultProfile(name);
        p.debounceTime = debounce;
        store.appendProfile(p);
    }
    ASSERT_TRUE(store.save());
    AppRules rules;
    ASSERT_EQ(rules.add({{clockApp, "", ""}, u"Clock", false}), "");
    ASSERT_EQ(rules.add({{messageApp, "", ""}, u"Message", false}), "");
    rules.setDefault({u"Desktop", false});
    ASSERT_TRUE(AppRulesFile(files, AppRulesFile::filePathIn(files, data)).save(rules));
}

// The virtual mouse's debounce once it is `want` (bounded); the last one seen otherwise.
int mouseDebounce(const std::string& socket, int want)
{
    int seen = -1;
    eventually(
        [&] {
            if (const std::optional<ReportedMouse> mouse = mouseState(socket))
                seen = mouse->state.debounce;
            return seen == want;
        },
        10s, 100ms);
    return seen;
}

class ProfileFollowsFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        ::setenv("KESTROVA_DATA_DIR", data.c_str(), 1);
        ::setenv("LANGUAGE", "en_US", 1);
        // A session bus of nobody's: the program's D-Bus method is not what this test drives.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    }

    // Starts the program and returns its control socket.
    std::string startProgram(std::vector<std::string> args = {"--simulate=2.4g"})
    {
        program.emplace(KESTROVA_PROGRAM_PATH, args);
        const std::optional<std::string> line = program->readLine(20s);
        EXPECT_TRUE(line.has_value() && line->rfind(kSocketLine, 0) == 0) << line.value_or("no line");
        return line ? line->substr(sizeof kSocketLine - 1) : std::string();
    }

    TempDir dir;
    fs::path runtime = dir / "runtime";
    fs::path data = dir / "Data";
    std::optional<ChildProcess> program;
};

TEST_F(ProfileFollowsFocus, OnX11)
{
    OpenboxDesktop desktop;
    ASSERT_EQ(desktop.problem(), "");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    writeStores(data, "kclock", "kmessage");
    const std::string socket = startProgram();
    ASSERT_FALSE(socket.empty());

    const std::string clock = desktop.startWindow("/usr/bin/xclock", {"-name", "kclock"}, "kclock");
    const std::string message = desktop.startWindow("/usr/bin/xmessage", {"-name", "kmessage", "hello"}, "kmessage");
    const std::string other = desktop.startWindow("/usr/bin/xlogo", {"-name", "klogo"}, "klogo");
    ASSERT_FALSE(clock.empty() || message.empty() || other.empty());
    // The program's window takes the focus when it appears; the test moves it on after that.
    ASSERT_FALSE(desktop.findWindow("kestrova").empty());

    ASSERT_TRUE(desktop.activate(clock));
    EXPECT_EQ(mouseDebounce(socket, 5), 5);
    ASSERT_TRUE(desktop.activate(message));
    EXPECT_EQ(mouseDebounce(socket, 9), 9);
    ASSERT_TRUE(desktop.activate(other));
    EXPECT_EQ(mouseDebounce(socket, 1), 1) << "the default for every other window";
    ASSERT_TRUE(desktop.activate(clock));
    EXPECT_EQ(mouseDebounce(socket, 5), 5);

    program->signal(SIGTERM);
    EXPECT_EQ(program->waitForExit(20s).value_or(-2), 0);
    // The selection the rules made is the program's own, kept as any other.
    const StoreFiles& files = diskFiles();
    ProfileStore store(files, ProfileStore::filePathIn(files, data));
    NoTexts texts;
    store.load(texts);
    ASSERT_EQ(store.profileCount(), 4u);
    EXPECT_EQ(wideText(store.selectedRecord().profileName), u"Clock");
}

// A profile picked by hand while an application is in front holds through a visit to the
// program's own window and back to that application; another application then switches it.
TEST_F(ProfileFollowsFocus, OnX11AProfilePickedByHandOutlastsAVisitToTheProgramsWindow)
{
    OpenboxDesktop desktop;
    ASSERT_EQ(desktop.problem(), "");
    ChildProcess bus("/usr/bin/dbus-daemon", {"--session", "--nofork", "--nosyslog", "--print-address=1"});
    const std::string address = bus.readLine(20s).value_or("");
    ASSERT_FALSE(address.empty());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    writeStores(data, "kclock", "kmessage");
    // The program's log (its standard error) says when it decided to keep the hand-picked profile.
    program.emplace("/bin/sh", std::vector<std::string>{"-c", "exec \"$0\" \"$@\" 2>&1", KESTROVA_PROGRAM_PATH,
                                                        "--simulate=2.4g"});
    std::string log;
    ASSERT_TRUE(waitForLine(*program, kSocketLine, log)) << log;
    const std::size_t at = log.find(kSocketLine) + sizeof kSocketLine - 1;
    const std::string socket = log.substr(at, log.find('\n', at) - at);

    const std::string clock = desktop.startWindow("/usr/bin/xclock", {"-name", "kclock"}, "kclock");
    const std::string other = desktop.startWindow("/usr/bin/xlogo", {"-name", "klogo"}, "klogo");
    const std::string own = desktop.findWindow("kestrova");
    ASSERT_FALSE(clock.empty() || other.empty() || own.empty());

    ASSERT_TRUE(desktop.activate(clock));
    EXPECT_EQ(mouseDebounce(socket, 5), 5);
    // Read past the start, where the program's window may have been in front already.
    ASSERT_TRUE(waitForLine(*program, "profile Clock selected", log)) << log;
    const ProgramResult picked =
        runProgram("/usr/bin/dbus-send", {"--session", "--print-reply", "--reply-timeout=5000", "--dest=org.kestrova.Kestrova1",
                                          "/org/kestrova/Kestrova1/mouse0", "org.kestrova.Kestrova1.SelectProfile",
                                          "string:Message"});
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    EXPECT_EQ(mouseDebounce(socket, 9), 9);

    // The desktop reports a quick there-and-back as one change, or none: the test goes back to
    // the clock once the program has seen its own window in front.
    ASSERT_TRUE(desktop.activate(own));
    ASSERT_TRUE(waitForLine(*program, "the program's own window is in front", log)) << log;
    ASSERT_TRUE(desktop.activate(clock));
    // The clock's rule asks for Clock once the focus has settled on it again, and is turned down.
    ASSERT_TRUE(waitForLine(*program, "the profile picked by hand holds", log)) << log;
    EXPECT_EQ(mouseDebounce(socket, 9), 9);
    EXPECT_EQ(log.find("profile Clock selected", log.find("the profile picked by hand holds")), std::string::npos) << log;

    ASSERT_TRUE(desktop.activate(other));
    EXPECT_EQ(mouseDebounce(socket, 1), 1) << "another application: the rules decide again";

    program->signal(SIGTERM);
    EXPECT_EQ(program->waitForExit(20s).value_or(-2), 0);
}

TEST_F(ProfileFollowsFocus, OnSway)
{
    SwayDesktop desktop(dir / "sway");
    ASSERT_EQ(desktop.problem(), "");
    // The program keeps a runtime folder of the test's own (its single-instance lock is there);
    // the compositor's socket is named by its full path.
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", (dir / "sway" / desktop.display()).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    ::unsetenv("DISPLAY");
    writeStores(data, "org.example.Clock", "org.example.Message");
    ASSERT_TRUE(desktop.startWindow("org.example.Clock"));
    ASSERT_TRUE(desktop.startWindow("org.example.Message"));
    ASSERT_TRUE(desktop.startWindow("org.example.Other"));
    const std::string socket = startProgram();
    ASSERT_FALSE(socket.empty());
    // The program's window takes the focus when it appears; the test moves it on after that.
    bool shown = false;
    for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
        shown = desktop.swaymsg({"-t", "get_tree"}).out.find("\"org.kestrova.Kestrova\"") != std::string::npos;
        if (!shown)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(shown);

    ASSERT_TRUE(desktop.focus("org.example.Clock"));
    EXPECT_EQ(mouseDebounce(socket, 5), 5);
    ASSERT_TRUE(desktop.focus("org.example.Message"));
    EXPECT_EQ(mouseDebounce(socket, 9), 9);
    ASSERT_TRUE(desktop.focus("org.example.Other"));
    EXPECT_EQ(mouseDebounce(socket, 1), 1);

    program->signal(SIGTERM);
    EXPECT_EQ(program->waitForExit(20s).value_or(-2), 0);
}

// A desktop helper (the KWin script, the GNOME Shell extension, anybody's) through the public
// D-Bus method, on a session bus of the test's own, without any other focus source; and a
// profile chosen through the session service, which holds until another application is in front.
TEST_F(ProfileFollowsFocus, ThroughTheDBusMethod)
{
    ChildProcess bus("/usr/bin/dbus-daemon", {"--session", "--nofork", "--nosyslog", "--print-address=1"});
    const std::string address = bus.readLine(20s).value_or("");
    ASSERT_FALSE(address.empty());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    writeStores(data, "org.example.Clock", "org.example.Message");
    // Without a window: one that has the focus (as the offscreen platform's always has) pauses
    // the switching.
    const std::string socket = startProgram({"--simulate=2.4g", "--background"});
    ASSERT_FALSE(socket.empty());

    const auto send = [](const std::vector<std::string>& call) {
        std::vector<std::string> args{"--session", "--print-reply", "--reply-timeout=5000", "--dest=org.kestrova.Kestrova1"};
        args.insert(args.end(), call.begin(), call.end());
        return runProgram("/usr/bin/dbus-send", args);
    };
    const auto focus = [&](const std::string& app, const std::string& title) {
        return send({"/org/kestrova/Kestrova1/mouse0", "org.kestrova.Kestrova1.FocusChanged", "string:" + app,
                     "string:", "string:" + title});
    };
    // The program's name appears on the bus once its window is up; the first call may come
    // before that, and is repeated.
    bool answered = false;
    for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
        answered = focus("org.example.Clock", "one").exitCode == 0;
        if (!answered)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(mouseDebounce(socket, 5), 5);

    const ProgramResult refused = focus("bad\x1b[2J", "");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("org.kestrova.Kestrova1.Error.InvalidArgument"), std::string::npos) << refused.err;

    // Chosen by the user (kestrova-ctl, a script) while the clock is in front.
    const ProgramResult chosen =
        send({"/org/kestrova/Kestrova1/mouse0", "org.kestrova.Kestrova1.SelectProfile", "string:Message"});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_EQ(mouseDebounce(socket, 9), 9);
    // The clock again with another title, then another application: the choice held until then.
    EXPECT_EQ(focus("org.example.Clock", "two").exitCode, 0);
    EXPECT_EQ(focus("org.example.Other", "").exitCode, 0);
    EXPECT_EQ(mouseDebounce(socket, 1), 1);
    EXPECT_EQ(focus("org.example.Clock", "").exitCode, 0);
    EXPECT_EQ(mouseDebounce(socket, 5), 5);

    program->signal(SIGTERM);
    EXPECT_EQ(program->waitForExit(20s).value_or(-2), 0);
}

} // namespace
} // namespace kestrova::test
