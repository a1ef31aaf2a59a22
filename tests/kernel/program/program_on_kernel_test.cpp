// The program itself with its real backend (hidapi-hidraw, the cable module, the udev monitor)
// on an X server in the Linux guest, against the virtual mouse as kernel HID devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "kernel_rig.h"
#include "profiles/profile_file.h"
#include "support/changed_profile.h"
#include "support/child_process.h"
#include "support/disk_store_files.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ProgramResult;

constexpr char kWindowTitle[] = "^Kestrova gaming mouse$";
constexpr int kReplugCycles = 20;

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
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
        ASSERT_TRUE(rig.ready()) << rig.error();
    }

    // The program with its real backend, once its main window is up.
    void start()
    {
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

    void TearDown() override
    {
        if (!program)
            return;
        program->signal(SIGTERM);
        const std::optional<int> code = program->waitForExit(30s);
        EXPECT_TRUE(code.has_value()) << "the program did not end";
    }

    test::TempDir dir;
    fs::path runtime = dir / "runtime";
    test::XServer x;
    test::UhidRig rig{{}, ReceiverLayout::OneDevice};
    std::size_t receiverNodes = test::nodeCount({Link::Receiver24}, ReceiverLayout::OneDevice);
    std::optional<test::ChildProcess> program;
    std::string window;
};

TEST_F(ProgramOnKernel, AReceiverPluggedAfterStartIsFoundAndItsDpiPressReachesTheWindow)
{
    start();
    if (HasFatalFailure())
        return;
    replug(true);
    EXPECT_TRUE(dpiPressShowsThePopup()) << "the program did not show the receiver's DPI press";
    // The program's page reads the mouse it found: the settings came from the kernel device.
    EXPECT_GT(rig.mouse().log().size() + rig.mouse().sent().size(), 0u);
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
