// The program itself with its real backend (hidapi-hidraw, the cable module, the udev monitor)
// on an X server in the Linux guest, against the virtual mouse as kernel HID devices.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "kernel_rig.h"
#include "profiles/profile_file.h"
#include "profiles/profile_store.h"
#include "support/accessibility_session.h"
#include "support/changed_profile.h"
#include "support/child_process.h"
#include "support/disk_store_files.h"
#include "support/mouse_settings.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ProgramResult;
using test::settingsOf;

constexpr char kWindowTitle[] = "^Kestrova gaming mouse$";
constexpr int kReplugCycles = 20;
constexpr uid_t kNobody = 65534;
// The English texts the program shows (LANGUAGE=en_US).
constexpr char kReceiverName[] = "2.4 GHz receiver";
constexpr char kRestoredNotice[] = "kestrova: Settings restored on 2.4 GHz receiver";
constexpr char kPlugInHint[] = "Connect the mouse with its USB cable";
constexpr char kNoAccessHeading[] = "The mouse is plugged in, but this user may not open it:";
// A settings check settles for 1 s, a full apply over the receiver takes some seconds and the
// check verifies 3 s after it; under TCG all of it runs several times slower.
constexpr auto kRestoreLimit = 120s;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first object that is showing and whose role is `role` and whose name or text holds `part`.
std::optional<test::AccessibleObject> showing(const std::vector<test::AccessibleObject>& tree, const std::string& role,
                                              const std::string& part)
{
    for (const test::AccessibleObject& object : tree)
        if (object.showing && object.role == role && (contains(object.name, part) || contains(object.text, part)))
            return object;
    return std::nullopt;
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

ProgramResult sh(const std::string& command) { return test::runProgram("/bin/sh", {"-c", command}); }

std::size_t openDescriptors(pid_t pid)
{
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

// Voluntary and involuntary context switches of every thread of the process: each is a wake-up.
long contextSwitches(pid_t pid)
{
    long total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

// Bounded: true once `done` holds.
template <typename Condition>
bool waitFor(Condition done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

class ProgramOnKernel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.ok()) << "Xvfb did not start";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("DISPLAY", x.display().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("KESTROVA_DATA_DIR", (dir / "Data").c_str(), 1);
        ::setenv("LANGUAGE", "en_US", 1);
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
        ASSERT_TRUE(rig.ready()) << rig.error();
    }

    // Buses of the test's own on which the program, started afterwards, serves its window.
    void withAccessibility()
    {
        accessibility.emplace(dir / "accessibility");
        ASSERT_EQ(accessibility->problem(), "");
    }

    // Bounded: the window's objects once `seen` holds for them (the last ones read otherwise).
    template <typename Condition>
    std::vector<test::AccessibleObject> treeOnce(Condition seen)
    {
        std::vector<test::AccessibleObject> tree;
        waitFor(
            [&] {
                tree = test::accessibleTree("kestrova");
                return seen(tree);
            },
            60s);
        return tree;
    }

    // The program with its real backend, once its main window is up; with its standard error in
    // its output when `errorsToo`, so that the test reads what it tells the user.
    void start(bool errorsToo = false)
    {
        if (errorsToo)
            program.emplace("/bin/sh", std::vector<std::string>{"-c", "exec \"$0\" 2>&1", KESTROVA_PROGRAM_PATH});
        else
            program.emplace(KESTROVA_PROGRAM_PATH, std::vector<std::string>{});
        ASSERT_TRUE(program->started());
        window = trimmed(
            sh(std::string("timeout 120 xdotool search --sync --onlyvisible --name '") + kWindowTitle + "' | head -n 1").out);
        ASSERT_FALSE(window.empty()) << "the main window did not appear";
    }

    std::string topWindow()
    {
        const std::string hex =
            trimmed(sh("xwininfo -root -children | sed -n 's/^ *\\(0x[0-9a-f]*\\) .*/\\1/p' | head -n 1").out);
        return hex.empty() ? std::string() : std::to_string(std::stoul(hex, nullptr, 16));
    }

    // A DPI press on the mouse brings up the program's popup once the program has found the
    // receiver and reads its reports; pressing again does no harm.
    bool dpiPressShowsThePopup()
    {
        for (int attempt = 0; attempt < 60; ++attempt) {
            if (rig.command("press dpi") != "ok")
                return false;
            sh("xdotool sleep 0.5");
            const std::string top = topWindow();
            if (!top.empty() && top != window) {
                // The popup goes by itself; the next press must find the main window on top again.
                waitFor([&] { return topWindow() == window; }, 10s);
                return true;
            }
        }
        return false;
    }

    void replug(bool plugged)
    {
        ASSERT_EQ(rig.command(plugged ? "plug 2.4g" : "unplug 2.4g"), "ok");
        ASSERT_TRUE(rig.settle(plugged ? receiverNodes : 0));
    }

    // Reads the program's output (start(true)) until `count` restore notices have come in all,
    // within the limit; the number that came.
    int restoreNotices(int count, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (notices_ < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            const std::optional<std::string> line = program->readLine(left);
            if (!line)
                break;
            if (contains(*line, kRestoredNotice))
                ++notices_;
        }
        return notices_;
    }

    // The program ended by SIGTERM, and every restore notice it gave until then counted.
    void endProgram()
    {
        program->signal(SIGTERM);
        const std::optional<int> code = program->waitForExit(30s);
        EXPECT_TRUE(code.has_value()) << "the program did not end";
    }

    void TearDown() override
    {
        if (program)
            endProgram();
    }

    test::TempDir dir;
    fs::path runtime = dir / "runtime";
    test::XServer x;
    test::UhidRig rig{{}, ReceiverLayout::OneDevice};
    std::size_t receiverNodes = test::nodeCount({Link::Receiver24}, ReceiverLayout::OneDevice);
    std::optional<test::AccessibilitySession> accessibility;
    std::optional<test::ChildProcess> program;
    std::string window;
    int notices_ = 0;
};

// What the user sees of a receiver plugged in after the start, read from the window's objects:
// its page with the battery the mouse reports, the DPI press, and the page gone at the unplug.
TEST_F(ProgramOnKernel, AReceiverPluggedAfterStartShowsItsPageAndBatteryAndTheUnplugTakesThemAway)
{
    withAccessibility();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(rig.command("battery 64"), "ok");
    start();
    if (HasFatalFailure())
        return;
    replug(true);
    EXPECT_TRUE(dpiPressShowsThePopup()) << "the program did not show the receiver's DPI press";

    auto batteryShown = [](const std::vector<test::AccessibleObject>& objects) {
        const auto bar = showing(objects, "progress bar", "Battery");
        return showing(objects, "label", kReceiverName) && bar && bar->text == "64";
    };
    std::vector<test::AccessibleObject> tree = treeOnce(batteryShown);
    EXPECT_TRUE(batteryShown(tree)) << test::describe(tree);

    replug(false);
    auto pageGone = [](const std::vector<test::AccessibleObject>& objects) {
        return showing(objects, "label", kPlugInHint) && !showing(objects, "label", kReceiverName) &&
               !showing(objects, "progress bar", "Battery");
    };
    tree = treeOnce(pageGone);
    EXPECT_TRUE(pageGone(tree)) << test::describe(tree);
}

// A receiver that comes back as a new kernel device (a dock that re-enumerates it) with a mouse
// that has lost its settings (a power loss): the program gives them back, and says so once.
TEST_F(ProgramOnKernel, TheReceiverRecreatedWithAMouseThatForgotGetsItsSettingsBackOnce)
{
    // The user's profile, last applied as it is.
    const fs::path store = dir / "Data" / "ms_5" / "pro.data";
    fs::create_directories(store.parent_path());
    ProfileStore profiles(test::diskFiles(), store);
    profiles.appendProfile(test::everySettingChanged());
    ASSERT_TRUE(profiles.save());
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), store.parent_path() / "applied.data", test::everySettingChanged()));

    start(true);
    if (HasFatalFailure())
        return;
    // The mouse comes with its factory settings: the first restore.
    replug(true);
    ASSERT_EQ(restoreNotices(1, kRestoreLimit), 1);
    const DeviceState given = settingsOf(rig.mouse().state());
    ASSERT_NE(given, settingsOf(factoryState()));

    replug(false);
    ASSERT_EQ(rig.command("forget"), "ok");
    ASSERT_EQ(settingsOf(rig.mouse().state()), settingsOf(factoryState()));
    replug(true);
    EXPECT_EQ(restoreNotices(2, kRestoreLimit), 2);
    EXPECT_TRUE(waitFor([&] { return settingsOf(rig.mouse().state()) == given; }, 30s))
        << "the mouse does not hold the user's settings again";
    EXPECT_EQ(rig.mouse().refusedCount(), 0);

    // Every notice the program gave, to its end: one per restore.
    endProgram();
    EXPECT_EQ(restoreNotices(3, 5s), 2);
}

// A user without access to the receiver's node (no seat manager runs in the guest, so the
// rule's access never reaches anyone): the window says so and names the exact fix.
TEST_F(ProgramOnKernel, AUserWithoutAccessIsToldTheExactFixInTheWindow)
{
    replug(true);
    const fs::path home = dir / "nobody";
    fs::create_directories(home / "runtime");
    for (const fs::path& own : {home, home / "runtime"})
        ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0) << own;
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec,
                    fs::perm_options::replace);
    // As that user, on a session bus of its own: the program, and its window's objects once
    // they show the access notice (bounded), then the program ended.
    const std::string script =
        "\"$0\" >program.log 2>&1 & p=$!; i=0; "
        "while [ $i -lt 60 ]; do python3 \"$1\" kestrova >tree 2>/dev/null && grep -q 'Cannot open' tree && break; "
        "sleep 0.5; i=$((i+1)); done; cat tree; kill $p; wait $p; cat program.log >&2";
    const ProgramResult run = test::runProgram(
        "/usr/bin/setpriv",
        {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/env", "-C", home.string(),
         "HOME=" + home.string(), "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
         "XDG_CONFIG_HOME=" + (home / "config").string(), "KESTROVA_DATA_DIR=" + (home / "Data").string(),
         "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "/usr/bin/timeout", "300", "/usr/bin/dbus-run-session", "--", "/bin/sh",
         "-c", script, KESTROVA_PROGRAM_PATH, KESTROVA_ACCESSIBLE_TREE});
    const std::vector<test::AccessibleObject> tree = test::parseAccessibleTree(run.out);

    EXPECT_TRUE(showing(tree, "label", kNoAccessHeading)) << test::describe(tree) << run.err;
    const auto fix = showing(tree, "label", "Cannot open /dev/hidraw");
    ASSERT_TRUE(fix) << test::describe(tree) << run.err;
    const std::string said = fix->name + " " + fix->text;
    EXPECT_TRUE(contains(said, "permission denied")) << said;
    // The rule file it names is there to be installed.
    const std::string install = "install -m 644 ";
    const auto at = said.find(install);
    ASSERT_NE(at, std::string::npos) << said;
    const auto start = at + install.size();
    const std::string rule = said.substr(start, said.find(' ', start) - start);
    EXPECT_TRUE(fs::is_regular_file(rule)) << rule;
    EXPECT_EQ(fs::path(rule).filename(), "70-kestrova.rules");
    EXPECT_FALSE(showing(tree, "label", kPlugInHint)) << "the window asks to plug in a mouse that is there";
}

TEST_F(ProgramOnKernel, TwentyUnplugsAndReplugsLeaveNoDescriptorBehind)
{
    start();
    if (HasFatalFailure())
        return;
    replug(true);
    ASSERT_TRUE(dpiPressShowsThePopup());
    const std::size_t before = openDescriptors(program->pid());
    for (int cycle = 0; cycle < kReplugCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        replug(false);
        replug(true);
        if (HasFatalFailure())
            return;
    }
    // The program opens the new nodes once it has seen them come; it must hold no more than
    // it held before.
    ASSERT_TRUE(dpiPressShowsThePopup()) << "the receiver was not found again";
    EXPECT_TRUE(waitFor([&] { return openDescriptors(program->pid()) <= before; }, 20s))
        << openDescriptors(program->pid()) << " descriptors after " << kReplugCycles << " replugs, " << before
        << " before";
}

// The program and kestrova-ctl on one receiver at once: the tool's apply goes through while the
// program listens on the same node. Both stay honest and no frame the mouse refuses reaches it;
// which of the two owns the mouse is not settled here (the program does not yet serve the tool).
TEST_F(ProgramOnKernel, AnApplyOfTheToolWhileTheProgramRunsReachesTheMouseWhole)
{
    start();
    if (HasFatalFailure())
        return;
    replug(true);
    ASSERT_TRUE(dpiPressShowsThePopup());
    const std::string file = (dir / "changed.pro").string();
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, test::everySettingChanged()));
    const int refusedBefore = rig.mouse().refusedCount();
    const ProgramResult applied = test::runCtl({"apply", file, "--verify"});
    EXPECT_EQ(applied.exitCode, 0) << applied.out << applied.err;
    EXPECT_EQ(rig.mouse().refusedCount(), refusedBefore);
    // The program still follows the mouse.
    EXPECT_TRUE(dpiPressShowsThePopup());
}

// A figure for scripts/bench.sh, not a check (CTest leaves it out): how often the program's
// threads wake while it idles with the 2.4 GHz receiver, whose mouse sends a battery packet
// every 2 s, as the kernel delivers it.
TEST_F(ProgramOnKernel, BenchmarkIdleWakeUpsPerSecond)
{
    start();
    if (HasFatalFailure())
        return;
    replug(true);
    ASSERT_TRUE(dpiPressShowsThePopup());
    // The window settles after the popup first.
    std::this_thread::sleep_for(5s);
    constexpr auto kWindow = 20s;
    const long before = contextSwitches(program->pid());
    std::this_thread::sleep_for(kWindow);
    const long after = contextSwitches(program->pid());
    const double perSecond = static_cast<double>(after - before) / std::chrono::seconds(kWindow).count();
    RecordProperty("wake_ups_per_second", std::to_string(perSecond));
    std::cout << "idle with the 2.4 GHz receiver on the kernel node: " << perSecond << " wake-ups/s\n";
}

} // namespace
} // namespace kestrova
