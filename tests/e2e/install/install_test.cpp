// The installed program: `cmake --install` into a fresh prefix gives the layout the desktop and
// the distributions expect, the tools they use accept the desktop entry and the metainfo, and
// the installed program, started from outside the build tree with an empty home, finds its
// skins, languages and modules from that layout and keeps its data under the XDG data home.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "support/child_process.h"
#include "support/file_text.h"
#include "support/private_bus.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kAppId[] = "org.kestrova.Kestrova";
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

ProgramResult sh(const std::string& command) { return runProgram("/bin/sh", {"-c", command}); }

// Width and height from a PNG's header chunk.
std::pair<int, int> pngSize(const fs::path& file)
{
    const std::string png = readFile(file);
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0 || png.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    return {word(16), word(20)};
}

// The installed tree, made once for the suite.
class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tree = std::make_unique<TempDir>();
        const ProgramResult installed =
            runProgram(KESTROVA_CMAKE, {"--install", KESTROVA_BUILD_DIR, "--prefix", prefix().string()});
        installError = installed.exitCode == 0 ? "" : installed.out + installed.err;
    }
    static void TearDownTestSuite() { tree.reset(); }
    void SetUp() override { ASSERT_TRUE(installError.empty()) << installError; }

    static fs::path prefix() { return tree->path() / "moved prefix"; }
    static fs::path share() { return prefix() / "share"; }
    static fs::path backgroundProgram() { return prefix() / "libexec" / "kestrova" / "kestrova-background"; }

    static inline std::unique_ptr<TempDir> tree;
    static inline std::string installError;
};

TEST_F(InstalledTree, HoldsTheProgramModulesSkinsRuleAndDesktopFiles)
{
    const std::string id = kAppId;
    for (const fs::path& file : {prefix() / "bin" / "kestrova", prefix() / "bin" / "kestrova-ctl", backgroundProgram(),
                                 prefix() / "lib" / "kestrova" / "libhiddriver_5.so",
                                 prefix() / "lib" / "kestrova" / "libHook.so",
                                 prefix() / "lib" / "kestrova" / "libfocus.so",
                                 share() / "kestrova" / "res" / "main.xml", share() / "kestrova" / "res" / "lan" / "TR.xml",
                                 prefix() / "lib" / "udev" / "rules.d" / "70-kestrova.rules",
                                 share() / "applications" / (id + ".desktop"), share() / "metainfo" / (id + ".metainfo.xml"),
                                 share() / "icons" / "hicolor" / "scalable" / "apps" / (id + ".svg"),
                                 share() / "icons" / "hicolor" / "symbolic" / "apps" / (id + "-symbolic.svg"),
                                 share() / "man" / "man1" / "kestrova.1.gz"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_FALSE(fs::exists(prefix() / "bin" / "res")) << "the build tree's link is not installed";

    // One application id everywhere.
    const std::string desktop = readFile(share() / "applications" / (id + ".desktop"));
    EXPECT_NE(desktop.find("\nIcon=" + id + "\n"), std::string::npos) << desktop;
    const std::string metainfo = readFile(share() / "metainfo" / (id + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);
    // Software centres offer the program for every way the mouse is plugged in.
    for (const char* modalias : {"usb:v1D57p2403d*", "usb:v1D57pFA60d*", "usb:v1D57pFA65d*", "hid:b0005g*v0000045Ep00000403"})
        EXPECT_NE(metainfo.find(std::string("<modalias>") + modalias + "</modalias>"), std::string::npos) << modalias;
}

// Libraries of the display that the program in the background must not bring into its memory,
// neither linked itself nor through another library.
constexpr const char* kDisplayLibraries[] = {"libQt6Gui.so", "libQt6Widgets.so", "libQt6UiTools.so", "libQt6Svg.so",
                                             "libQt6OpenGL", "libX11.so", "libxkbcommon", "libGL", "libEGL",
                                             "libfontconfig", "libfreetype"};

TEST_F(InstalledTree, TheBackgroundProgramLinksNoWidgetGuiOrX11Library)
{
    const ProgramResult libraries = runProgram("/usr/bin/ldd", {backgroundProgram().string()});
    ASSERT_EQ(libraries.exitCode, 0) << libraries.err;
    ASSERT_NE(libraries.out.find("libQt6Core.so"), std::string::npos) << libraries.out;
    for (const char* library : kDisplayLibraries)
        EXPECT_EQ(libraries.out.find(library), std::string::npos) << library << " in:\n" << libraries.out;
}

TEST_F(InstalledTree, DesktopEntryAndMetainfoPassTheDistributionsValidators)
{
    const ProgramResult desktop =
        runProgram("/usr/bin/desktop-file-validate", {(share() / "applications" / (std::string(kAppId) + ".desktop")).string()});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.out << desktop.err;
    EXPECT_EQ(desktop.out + desktop.err, "") << "no hints either";
    const ProgramResult metainfo = runProgram(
        "/usr/bin/appstreamcli", {"validate", "--no-net", (share() / "metainfo" / (std::string(kAppId) + ".metainfo.xml")).string()});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out << metainfo.err;
}

TEST_F(InstalledTree, PngIconsComeInEverySizeWithTheMastersAspect)
{
    const std::string svg = readFile(share() / "icons" / "hicolor" / "scalable" / "apps" / (std::string(kAppId) + ".svg"));
    std::smatch size;
    ASSERT_TRUE(std::regex_search(svg, size, std::regex("<svg[^>]* width=\"([0-9.]+)\" height=\"([0-9.]+)\"")));
    const double aspect = std::stod(size[1]) / std::stod(size[2]);
    for (const int px : kIconSizes) {
        const fs::path png = share() / "icons" / "hicolor" / (std::to_string(px) + "x" + std::to_string(px)) / "apps" /
                             (std::string(kAppId) + ".png");
        const auto [w, h] = pngSize(png);
        EXPECT_EQ(w, px) << png;
        ASSERT_GT(h, 0) << png;
        EXPECT_DOUBLE_EQ(static_cast<double>(w) / h, aspect) << png;
    }
}

// The installed program on its own X server, from a folder outside the build tree, with an
// empty home and nothing else set: Turkish texts in the title prove that it found the skin
// folder and the language files; its Data folder appears under the XDG data home.
class InstalledProgram : public InstalledTree {
protected:
    void SetUp() override
    {
        InstalledTree::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(x.ok()) << "Xvfb did not start";
        fs::create_directories(home);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        previousFolder = fs::current_path();
        fs::current_path(home);
        for (const char* name : {"KESTROVA_DATA_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "QT_QPA_PLATFORM",
                                 "LC_ALL", "LC_MESSAGES", "DBUS_SESSION_BUS_ADDRESS"})
            ::unsetenv(name);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("DISPLAY", x.display().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("LANG", "tr_TR.UTF-8", 1);
        ::setenv("LANGUAGE", "tr", 1);
    }
    void TearDown() override
    {
        if (!previousFolder.empty())
            fs::current_path(previousFolder);
    }

    // The program's window, by its Turkish title; empty when none appeared.
    static std::string findWindow()
    {
        std::string id = sh("timeout 20 xdotool search --sync --onlyvisible --name '^Kestrova oyun faresi$' | head -n 1").out;
        while (!id.empty() && id.back() == '\n')
            id.pop_back();
        return id;
    }
    static void endWithSigterm(ChildProcess& program)
    {
        program.signal(SIGTERM);
        const std::optional<int> code = program.waitForExit(20s);
        ASSERT_TRUE(code.has_value()) << "the program did not end";
        EXPECT_EQ(*code, 0);
    }

    TempDir dir;
    fs::path home = dir / "home";
    fs::path runtime = dir / "runtime";
    fs::path previousFolder;
    XServer x;
};

TEST_F(InstalledProgram, FindsItsSkinsAndLanguagesAndKeepsDataUnderTheXdgDataHome)
{
    ChildProcess program((prefix() / "bin" / "kestrova").string(), {"--simulate=2.4g"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.readLine(20s).has_value()) << "no control socket line";
    EXPECT_FALSE(findWindow().empty()) << "no window with the Turkish title";
    endWithSigterm(program);

    const fs::path data = home / ".local" / "share" / "kestrova" / "Data";
    EXPECT_NE(readFile(data / "CONFIG.ini").find("lanId=3"), std::string::npos) << readFile(data / "CONFIG.ini");
    EXPECT_TRUE(fs::is_regular_file(data / "ms_5" / "pro.data"));
    EXPECT_FALSE(fs::exists(prefix() / "bin" / "Data")) << "nothing is written beside the installed program";
}

// On the hardware (no mouse here) the program loads the cable module from lib/kestrova/.
TEST_F(InstalledProgram, LoadsTheCableModuleFromTheInstalledModuleFolder)
{
    ChildProcess program((prefix() / "bin" / "kestrova").string(), {});
    ASSERT_TRUE(program.started());
    ASSERT_FALSE(findWindow().empty()) << "no window with the Turkish title";
    const std::string maps = readFile("/proc/" + std::to_string(program.pid()) + "/maps");
    EXPECT_NE(maps.find((prefix() / "lib" / "kestrova" / "libhiddriver_5.so").string()), std::string::npos) << maps;
    endWithSigterm(program);
}

// The installed activation file starts the installed program in the background when a client
// calls its service: no window, and the program answers the call.
TEST_F(InstalledProgram, ACallToTheServiceStartsItThroughTheActivationFile)
{
    const fs::path services = share() / "dbus-1" / "services";
    EXPECT_NE(readFile(services / "org.kestrova.Kestrova1.service")
                  .find("Exec=\"" + (prefix() / "bin" / "kestrova").string() + "\" --background"),
              std::string::npos);
    EXPECT_NE(readFile(prefix() / "lib" / "systemd" / "user" / "kestrova.service").find("BusName=org.kestrova.Kestrova1"),
              std::string::npos);
    EXPECT_NE(readFile(share() / "dbus-1" / "interfaces" / "org.kestrova.Kestrova1.xml")
                  .find("<interface name=\"org.kestrova.Kestrova1\">"),
              std::string::npos);

    PrivateBus bus(services);
    ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
    const ProgramResult profiles = runProgram(
        "/usr/bin/gdbus", {"call", "--session", "--timeout", "20", "--dest", "org.kestrova.Kestrova1", "--object-path",
                           "/org/kestrova/Kestrova1/mouse0", "--method", "org.freedesktop.DBus.Properties.Get",
                           "org.kestrova.Kestrova1", "Profiles"});
    const std::optional<int> pid = bus.ownerPid("org.kestrova.Kestrova1");
    ASSERT_TRUE(pid.has_value()) << "the bus did not start the program";
    EXPECT_EQ(profiles.exitCode, 0) << profiles.err;
    EXPECT_NE(profiles.out.find("'Profil1'"), std::string::npos) << "the Turkish default profile: " << profiles.out;
    EXPECT_NE(readFile("/proc/" + std::to_string(*pid) + "/cmdline").find("--background"), std::string::npos);
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(*pid) + "/exe", ec), backgroundProgram())
        << "the program the bus started handed over to the background program in its own process";
    const std::string maps = readFile("/proc/" + std::to_string(*pid) + "/maps");
    for (const char* library : kDisplayLibraries)
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped";
    const ProgramResult windows = sh("xdotool search --onlyvisible --name '^Kestrova oyun faresi$'");
    EXPECT_EQ(windows.out, "") << "a program started in the background shows no window";
    // Started by the bus, not by this test; ended here all the same, and waited for.
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, *pid, 0));
    ASSERT_GE(process, 0);
    ASSERT_EQ(::kill(*pid, SIGTERM), 0);
    pollfd end{process, POLLIN, 0};
    EXPECT_EQ(::poll(&end, 1, 20000), 1) << "the program did not end";
    ::close(process);
}

} // namespace
} // namespace kestrova::test
