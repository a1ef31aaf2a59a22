// Focus change to the first report written, and the program's idle CPU with a focus source
// active: the real program against the virtual mouse (2.4 GHz) on openbox over Xvfb and on
// headless sway, two applications with rules for two profiles that differ in one setting. Each
// switch is timed from the desktop tool's return (the focus has moved) to the virtual mouse's
// count of accepted reports going up; the figure includes the 300 ms the focus must hold still.
// Prints "figure NAME VALUE" lines for scripts/bench_focus.sh.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/control_socket.h"
#include "profiles/app_rules_file.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_store.h"
#include "support/child_process.h"
#include "support/desktop_sessions.h"
#include "support/disk_store_files.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// Even switches go to application A and odd ones to B, ten each.
constexpr int kSwitches = 20;

long stateNumber(const std::string& state, const std::string& key)
{
    // The added 3 covers the two quotes and the colon: for accepted in {"accepted":42,"x":1} atol
    // starts at 42 and stops at the comma. A key not found, as in an empty reply, gives -1.
    const std::size_t at = state.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atol(state.c_str() + at + key.size() + 3);
}

void writeStores(const fs::path& data, const std::string& a, const std::string& b)
{
    const StoreFiles& files = diskFiles();
    ProfileStore store(files, ProfileStore::filePathIn(files, data));
    // A and B differ only in debounce, 5 against 9, the values measure() waits for. Start has 3,
    // so the first switch to A changes the setting whether Start or B was in force.
    for (const auto& [name, debounce] : {std::pair{u"Start", 3}, std::pair{u"A", 5}, std::pair{u"B", 9}}) {
        ProfileConfig p = defaultProfile(name);
        p.debounceTime = debounce;
        store.appendProfile(p);
    }
    store.save();
    AppRules rules;
    // The order matters: a belongs to profile A and b to B, matching the even and odd switches in
    // measure().
    rules.add({{a, "", ""}, u"A", false});
    rules.add({{b, "", ""}, u"B", false});
    AppRulesFile(files, AppRulesFile::filePathIn(files, data)).save(rules);
}

double cpuSeconds(pid_t pid)
{
    // The process must still be running, since the parsing below relies on a complete stat line.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    // The text begins at field 3, so skipping 11 fields leaves utime (14) and stime (15) next.
    for (int i = 0; i < 11; ++i)
        fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Times each switch; move(i) moves the focus to the application of switch i.
template <class Move>
void measure(const char* desktop, const std::string& socket, pid_t program, Move move)
{
    std::vector<double> latencies;
    std::vector<long> reports;
    for (int i = 0; i < kSwitches; ++i) {
        // Must agree with the debounce values in writeStores and with the parity that move uses.
        const long want = i % 2 ? 9 : 5;
        // Read before the focus moves, so that no report of this switch is already in the starting
        // count.
        const long before = stateNumber(sendControlCommand(socket, "state").value_or(""), "accepted");
        move(i);
        const auto moved = Steady::now();
        long accepted = before;
        // Polls without sleeping, so the resolution is one round trip on the control socket. A
        // failed request reads as -1 and keeps the loop waiting. A switch that brings no report is
        // entered as about 10,000 ms instead of being dropped.
        while (accepted <= before && Steady::now() - moved < 10s)
            accepted = stateNumber(sendControlCommand(socket, "state").value_or(""), "accepted");
        latencies.push_back(std::chrono::duration<double, std::milli>(Steady::now() - moved).count());
        // The switch's whole apply, then a moment of quiet before the next one.
        std::string state;
        // The first report may come before the setting has changed, so this waits for the new
        // debounce value. The 10 s still run from the focus change, shared with the loop above.
        while (stateNumber(state = sendControlCommand(socket, "state").value_or(""), "debounce") != want &&
               Steady::now() - moved < 10s)
            std::this_thread::sleep_for(5ms);
        // Reports that trail the changed setting still fall into this switch's count, and not into
        // the next one's.
        std::this_thread::sleep_for(200ms);
        reports.push_back(stateNumber(sendControlCommand(socket, "state").value_or(""), "accepted") - before);
    }
    // With 20 sorted values the median printed is index 10, the eleventh smallest, not the mean of
    // the middle two.
    std::sort(latencies.begin(), latencies.end());
    std::sort(reports.begin(), reports.end());
    std::printf("figure focus_%s_median_ms %.1f\nfigure focus_%s_max_ms %.1f\nfigure focus_%s_reports %ld\n", desktop,
                latencies[latencies.size() / 2], desktop, latencies.back(), desktop, reports[reports.size() / 2]);

    // Idle with the source active: no focus change for a while.
    const int seconds = std::getenv("KESTROVA_BENCH_IDLE_SECONDS") ? std::atoi(std::getenv("KESTROVA_BENCH_IDLE_SECONDS")) : 20;
    // Lets the work of the last switch die down before the first CPU reading.
    std::this_thread::sleep_for(1s);
    const double before = cpuSeconds(program);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double used = cpuSeconds(program) - before;
    // 0.04 s of CPU over 20 s prints as 0.200. At 100 ticks per second one tick is 0.05 percent of
    // that span, so a longer idle time gives finer figures.
    std::printf("figure focus_%s_idle_cpu_percent %.3f\n", desktop, 100.0 * used / seconds);
    // Puts this desktop's figures out before the next one starts, even when stdout is a pipe.
    std::fflush(stdout);
}

std::string startProgram(std::optional<ChildProcess>& program, std::vector<std::string> args)
{
    // The process lives in the caller's optional, because it has to keep running after this
    // function returns.
    program.emplace(KESTROVA_PROGRAM_PATH, args);
    const std::string line = program->readLine(20s).value_or("");
    constexpr std::string_view prefix = "Simulated mouse control socket: ";
    // The program's first line must begin with the prefix, and the rest of it is the socket path.
    // Any other line, or none within 20 s, gives an empty string.
    return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
}

int run()
{
    TempDir dir;
    const fs::path runtime = dir / "runtime";
    fs::create_directories(runtime);
    // The runtime directory must be accessible to its owner alone, as programs using
    // XDG_RUNTIME_DIR expect, whatever the umask made of it.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    ::setenv("LANGUAGE", "en_US", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    {
        ::setenv("KESTROVA_DATA_DIR", (dir / "x11").c_str(), 1);
        // The rules name the same kclock and kmessage that the two windows below get through
        // -name. The stores are written before the program starts, so it finds them on launch.
        writeStores(dir / "x11", "kclock", "kmessage");
        OpenboxDesktop desktop;
        // Without this desktop the run ends with status 1, and the sway part isn't tried either.
        if (!desktop.problem().empty()) {
            std::fprintf(stderr, "%s\n", desktop.problem().c_str());
            return 1;
        }
        ::unsetenv("WAYLAND_DISPLAY");
        // Declared after the desktop and so destroyed before it, which keeps the display there for
        // as long as the program is held.
        std::optional<ChildProcess> program;
        const std::string socket = startProgram(program, {"--simulate=2.4g"});
        const std::string a = desktop.startWindow("/usr/bin/xclock", {"-name", "kclock"}, "kclock");
        const std::string b = desktop.startWindow("/usr/bin/xmessage", {"-name", "kmessage", "hello"}, "kmessage");
        desktop.findWindow("kestrova");
        std::this_thread::sleep_for(1s);
        // The window for b was opened last, and switch 0 goes to a, so the sequence begins with a
        // change of application.
        measure("x11", socket, program->pid(), [&](int i) { desktop.activate(i % 2 ? b : a); });
    }
    {
        ::setenv("KESTROVA_DATA_DIR", (dir / "sway-data").c_str(), 1);
        // A data directory of its own, so nothing the program saved during the X11 part carries
        // over.
        writeStores(dir / "sway-data", "org.example.A", "org.example.B");
        SwayDesktop desktop(dir / "sway");
        if (!desktop.problem().empty()) {
            std::fprintf(stderr, "%s\n", desktop.problem().c_str());
            return 1;
        }
        ::setenv("WAYLAND_DISPLAY", (dir / "sway" / desktop.display()).c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        ::unsetenv("DISPLAY");
        // Here both windows are open before the program starts, the other way round from the X11
        // part.
        desktop.startWindow("org.example.A");
        desktop.startWindow("org.example.B");
        std::optional<ChildProcess> program;
        const std::string socket = startProgram(program, {"--simulate=2.4g"});
        std::this_thread::sleep_for(2s);
        // The label becomes part of the figure names, as in focus_wlroots_median_ms.
        measure("wlroots", socket, program->pid(),
                [&](int i) { desktop.focus(i % 2 ? "org.example.B" : "org.example.A"); });
    }
    return 0;
}

} // namespace
} // namespace kestrova::test

int main() { return kestrova::test::run(); }
