// kestrova-ctl while the program runs: the program runs in the background on a private session
// bus against the virtual mouse (real time), and the tool goes through its service. What the
// tool prints and its exit code are the same as when it opens a virtual mouse itself.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <filesystem>

#include "macros/macro_file.h"
#include "macros/macro_list.h"
#include "platform/control_socket.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_store.h"
#include "protocol/byte_io.h"
#include "support/child_process.h"
#include "support/disk_store_files.h"
#include "support/mouse_state_line.h"
#include "support/file_text.h"
#include "support/private_bus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

// What the virtual mouse holds; values it never holds when it does not answer.
ReportedMouse held(const std::string& socket)
{
    ReportedMouse none;
    none.refused = -1;
    none.state.debounce = 0xFF;
    none.state.buttons.fill(ButtonTriple{0xFF, 0xFF, 0xFF});
    return mouseState(socket).value_or(none);
}

constexpr ButtonTriple kVolumeUp{27, 0, 0}; // the mouse's bytes for the function

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kBusName[] = "org.kestrova.Kestrova1";
constexpr char kSocketLine[] = "Simulated mouse control socket: ";

ProfileConfig changedProfile()
{
    ProfileConfig c = defaultProfile(u"Changed");
    c.dpiValue = {2, 30, 77, 120, 301, 400, 519, 520};
    c.currentStage = 3;
    c.lightMode = 1;
    c.lightBrightness = 11;
    c.lightColour = Colour{12, 34, 56, 0};
    c.debounceTime = 7;
    return c;
}

class CtlThroughProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("KESTROVA_DATA_DIR", data.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ASSERT_TRUE(writeProfileFile(diskFiles(), profile, changedProfile()));
    }
    void TearDown() override
    {
        if (program)
            stopProgram();
    }

    // With a log file, the program's log goes there.
    void startProgram(const std::string& connections, const fs::path& log = {})
    {
        if (log.empty())
            program.emplace(KESTROVA_PROGRAM_PATH, std::vector<std::string>{"--background", "--simulate=" + connections});
        else
            program.emplace("/bin/sh", std::vector<std::string>{"-c", "exec \"$0\" \"$@\" 2>'" + log.string() + "'",
                                                                KESTROVA_PROGRAM_PATH, "--background",
                                                                "--simulate=" + connections});
        ASSERT_TRUE(program->started());
        const std::optional<std::string> line = program->readLine(20s);
        ASSERT_TRUE(line && line->rfind(kSocketLine, 0) == 0) << line.value_or("no line");
        socket = line->substr(sizeof kSocketLine - 1);
        ASSERT_TRUE(bus.waitForOwner(kBusName)) << "the program did not take its name on the bus";
    }
    void stopProgram()
    {
        program->signal(SIGTERM);
        EXPECT_EQ(program->waitForExit(20s), std::optional<int>(0));
        program.reset();
    }
    ProgramResult ctl(const std::vector<std::string>& args) { return runProgram(KESTROVA_CTL_PATH, args); }
    std::string sim(const std::string& line) { return sendControlCommand(socket, line).value_or(""); }

    PrivateBus bus;
    TempDir dir;
    fs::path runtime = dir / "runtime";
    fs::path data = dir / "Data";
    std::string profile = (dir / "changed.pro").string();
    std::optional<ChildProcess> program;
    std::string socket;
};

class ApplyThroughProgram : public CtlThroughProgram, public ::testing::WithParamInterface<const char*> {};

// Through the program and on the tool's own virtual mouse, an apply with --verify prints and
// ends the same; the mouse took every frame it was sent.
TEST_P(ApplyThroughProgram, IsTheSameAsTheDirectApply)
{
    startProgram(GetParam());
    const ProgramResult status = ctl({"status"});
    EXPECT_NE(status.out.find("via: the running program"), std::string::npos) << status.out << status.err;

    const ProgramResult through = ctl({"apply", profile, "--verify"});
    const ProgramResult direct = ctl({"apply", profile, "--verify", "--direct", std::string("--simulate=") + GetParam()});
    EXPECT_EQ(through.exitCode, direct.exitCode) << through.err << "\n" << direct.err;
    EXPECT_EQ(through.out, direct.out);
    EXPECT_EQ(through.err, direct.err);
    EXPECT_EQ(held(socket).refused, 0) << sim("state");
}

INSTANTIATE_TEST_SUITE_P(Connections, ApplyThroughProgram, ::testing::Values("cable", "2.4g", "4k-a", "ble"),
                         [](const auto& c) {
                             const std::string name = c.param;
                             return name == "2.4g" ? std::string("receiver24") : name == "4k-a" ? std::string("receiver4kA") : name;
                         });

TEST_F(CtlThroughProgram, TwoClientsApplyingAtOnceNeverInterleave)
{
    startProgram("2.4g");
    ChildProcess both("/bin/sh", {"-c", std::string("'") + KESTROVA_CTL_PATH + "' apply '" + profile + "' >/dev/null & '" +
                                            KESTROVA_CTL_PATH + "' apply '" + profile +
                                            "' >/dev/null; a=$?; wait $!; b=$?; echo $a $b"});
    const std::optional<std::string> codes = both.readLine(60s);
    EXPECT_EQ(codes.value_or("none"), "0 0");
    EXPECT_EQ(held(socket).refused, 0) << sim("state");
}

MacroRecord namedMacro(std::u16string_view name)
{
    MacroRecord m;
    setMacroName(m, name);
    m.actionCount = 1;
    m.actions[0].kind = ACTION_PRESS;
    m.actions[0].code = 0x04;
    return m;
}

// An imported macro is in the program's own list: its later saves keep it.
TEST_F(CtlThroughProgram, MacrosGoThroughTheProgramAndAreKept)
{
    startProgram("2.4g");
    for (const char* name : {"Jump", "Run"}) {
        const fs::path file = dir / (std::string(name) + ".macro");
        ASSERT_TRUE(writeMacroFile(diskFiles(), file, namedMacro(utf8ToUtf16(name))));
        const ProgramResult imported = ctl({"macro", "import", file.string()});
        EXPECT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.out, std::string("imported as ") + name + "\n");
    }
    const ProgramResult refused = ctl({"macro", "import", (dir / "Jump.macro").string(), "--direct"});
    EXPECT_EQ(refused.exitCode, 16) << "--direct while the program runs must not write its store";
    const ProgramResult exported = ctl({"macro", "export", "jump", "-o", (dir / "out.macro").string()});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "exported Jump to " + (dir / "out.macro").string() + "\n");
    const ProgramResult missing = ctl({"macro", "export", "nope", "-o", (dir / "none.macro").string()});
    EXPECT_EQ(missing.exitCode, 3) << missing.err;
    const ProgramResult listed = ctl({"macro", "list"});
    stopProgram();

    const ProgramResult after = ctl({"macro", "list"});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.out, listed.out) << "the program's store holds what the tool listed through it";
    EXPECT_NE(after.out.find("Jump (1 actions"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("Run (1 actions"), std::string::npos) << after.out;
}

class NoTexts final : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile"; }
};

// button set --profile and profile select end the same through the program as in its store, and
// what went through the program is in its store once it has ended.
TEST_F(CtlThroughProgram, ProgramProfilesChangeTheSameThroughTheProgramAsInItsStore)
{
    const std::vector<std::vector<std::string>> commands = {
        {"button", "set", "--profile", "profile1", "3", "volume-up"},
        {"button", "set", "--profile", "nope", "3", "volume-up"},
        {"button", "set", "--profile", "profile1", "1", "off"},
        {"button", "set", "--profile", "profile1", "4", "teleport"},
        {"profile", "select", "nope"},
    };
    startProgram("2.4g");
    // The receiver binds with the mouse's first report; list waits for that.
    ASSERT_EQ(ctl({"list"}).exitCode, 0);
    std::vector<ProgramResult> through;
    for (const auto& command : commands)
        through.push_back(ctl(command));
    const ProgramResult selected = ctl({"profile", "select", "PROFILE1"});
    EXPECT_EQ(selected.exitCode, 0) << selected.err;
    EXPECT_EQ(selected.out, "selected Profile1; the program sent it to the mouse\n");
    const ProgramResult direct = ctl({"button", "set", "--profile", "profile1", "3", "off", "--direct"});
    EXPECT_EQ(direct.exitCode, 16) << "--direct while the program runs must not write its store";
    const ReportedMouse mouse = held(socket);
    const std::string line = sim("state");
    stopProgram();

    EXPECT_EQ(mouse.state.buttons[2], kVolumeUp) << "the mouse's button 3 took volume up with the selection: " << line;
    EXPECT_EQ(mouse.refused, 0) << line;
    ProfileStore store(diskFiles(), ProfileStore::filePathIn(diskFiles(), data));
    NoTexts texts;
    ASSERT_TRUE(store.load(texts).error.empty());
    EXPECT_EQ(store.selectedRecord().buttons[2].functionCode, 69) << "the program saved the change";

    for (std::size_t i = 0; i < commands.size(); ++i) {
        const ProgramResult inStore = ctl(commands[i]);
        EXPECT_EQ(through[i].exitCode, inStore.exitCode) << i << ": " << through[i].err << inStore.err;
        EXPECT_EQ(through[i].out, inStore.out) << i;
        EXPECT_EQ(through[i].err, inStore.err) << i;
    }
    EXPECT_EQ(through[0].out, "button 3: volume-up (profile Profile1)\n");
    EXPECT_EQ(through[2].exitCode, 19);
}

// A caller killed while its apply runs: the job still ends with every group on the mouse (the
// buttons, sent last, included), and the program goes on serving.
TEST_F(CtlThroughProgram, ACallerKilledDuringItsApplyLosesNothing)
{
    ProfileConfig changed = changedProfile();
    buttonSlot(changed, 3).functionCode = 69; // volume up
    ASSERT_TRUE(writeProfileFile(diskFiles(), profile, changed));
    startProgram("cable");
    ASSERT_EQ(ctl({"list"}).exitCode, 0);
    const int before = held(socket).accepted;
    ASSERT_GE(held(socket).refused, 0) << "the virtual mouse answers";

    ChildProcess caller(KESTROVA_CTL_PATH, {"apply", profile});
    ASSERT_TRUE(caller.started());
    // The mouse has the apply's first report: the call is in the program, its job under way (the
    // cable's reports come 300 ms apart).
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    bool underWay = false;
    while (!underWay && std::chrono::steady_clock::now() < deadline)
        underWay = held(socket).accepted > before;
    ASSERT_TRUE(underWay);
    caller.signal(SIGKILL);
    EXPECT_EQ(caller.waitForExit(5s), std::optional<int>(-1));
    const ReportedMouse atKill = held(socket);

    const ProgramResult status = ctl({"status"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_NE(status.out.find("via: the running program"), std::string::npos) << status.out;
    // The program's jobs run in order: this read-back ends after the killed caller's apply.
    const ProgramResult read = ctl({"read"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    const ReportedMouse after = held(socket);
    EXPECT_NE(atKill.state.buttons[2], kVolumeUp) << "the caller was killed only after the apply";
    EXPECT_EQ(after.state.buttons[2], kVolumeUp) << sim("state");
    EXPECT_EQ(after.state.debounce, 7) << sim("state");
    EXPECT_EQ(after.refused, 0) << sim("state");
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The session bus going away while the program runs: the program says so once and goes on with
// the mouse; when a bus is back at the same place, the program serves there again, with what the
// mouse did meanwhile, and still ends as it should.
TEST_F(CtlThroughProgram, TheProgramOutlivesItsBusAndServesTheNextOne)
{
    const fs::path log = dir / "program.log";
    startProgram("cable", log);
    ASSERT_EQ(ctl({"list"}).exitCode, 0);
    bus.stop();
    ASSERT_EQ(sim("battery 40"), "ok");
    bus.restart();
    ASSERT_TRUE(bus.ok());
    ASSERT_TRUE(bus.waitForOwner(kBusName)) << readFile(log);
    const ProgramResult status = ctl({"status"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_NE(status.out.find("via: the running program"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("40%"), std::string::npos) << status.out;
    stopProgram();
    const std::string said = readFile(log);
    EXPECT_EQ(occurrences(said, "the session bus went away"), 1u) << said;
    EXPECT_EQ(occurrences(said, "a session bus is back"), 1u) << said;
}

TEST_F(CtlThroughProgram, WithoutAMouseTheToolSaysSoAsWithoutTheProgram)
{
    startProgram("2.4g");
    ASSERT_EQ(sim("unplug 2.4g"), "ok");
    ProgramResult r;
    // The program sees the receiver go on its own thread; the tool answers from what it shows.
    for (int attempt = 0; attempt < 100 && r.exitCode != 5; ++attempt)
        r = ctl({"list"});
    EXPECT_EQ(r.exitCode, 5) << r.out << r.err;
    EXPECT_NE(r.err.find("no mouse found"), std::string::npos) << r.err;
}

// The rules commands print the same and exit with the same codes through the program as on the
// Data folder's file, and what went through the program is in that file once it has ended.
TEST_F(CtlThroughProgram, RulesGoThroughTheProgramWithTheSameWordsAndCodes)
{
    {
        ProfileStore store(diskFiles(), ProfileStore::filePathIn(diskFiles(), data));
        store.appendProfile(defaultProfile(u"Work"));
        store.appendProfile(defaultProfile(u"Game"));
        ASSERT_TRUE(store.save());
    }
    const std::vector<std::vector<std::string>> commands = {
        {"rules", "add", "org.example.Game", "game"},
        {"rules", "add", "org.example.Tool", "Work"},
        {"rules", "add", "org.example.Other", "nope"},
        {"rules", "add", "bad\x1b[2Jid", "Work"},
        {"rules", "remove", "3"},
        {"rules", "remove", "x"},
        {"rules", "remove", "1"},
        {"rules", "list"},
    };
    const fs::path rulesFile = data / "ms_5" / "app_rules.txt";
    const auto runAll = [&] {
        std::vector<ProgramResult> results;
        for (const auto& command : commands)
            results.push_back(ctl(command));
        return results;
    };
    const std::vector<ProgramResult> direct = runAll();
    fs::remove(rulesFile);
    startProgram("2.4g");
    const std::vector<ProgramResult> through = runAll();
    const ProgramResult refused = ctl({"rules", "add", "org.example.Game", "Game", "--direct"});
    EXPECT_EQ(refused.exitCode, 16) << "--direct while the program runs must not write its rules";
    stopProgram();

    ASSERT_EQ(through.size(), direct.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i][1] + " " + commands[i][2]);
        EXPECT_EQ(through[i].exitCode, direct[i].exitCode) << through[i].err;
        EXPECT_EQ(through[i].out, direct[i].out);
        EXPECT_EQ(through[i].err, direct[i].err);
    }
    EXPECT_EQ(direct[0].exitCode, 0);
    EXPECT_EQ(direct[2].exitCode, 1) << "no such profile";
    EXPECT_EQ(direct[3].exitCode, 2) << "an id the rules refuse";
    EXPECT_EQ(direct[4].exitCode, 2) << "no rule 3";
    EXPECT_EQ(direct.back().out, "1\torg.example.Tool\t-> Work\ndefault\t-> keep the current profile\n");
    const ProgramResult after = ctl({"rules", "list"});
    EXPECT_EQ(after.out, through.back().out) << "the program saved what the tool changed through it";
}

} // namespace
} // namespace kestrova::test
