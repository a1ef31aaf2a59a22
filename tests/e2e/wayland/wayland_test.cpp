// The program on a Wayland session: Qt's own Wayland platform on a headless compositor. The
// compositor's protocol log (weston-debug) shows what the program asks of it: the main window,
// then, after a DPI press on the virtual mouse, the DPI popup with a buffer attached; SIGTERM
// still ends the program with 0.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/control_socket.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kSocketLine[] = "Simulated mouse control socket: ";

// Reads the stream until a line holds every one of the parts (bounded); the lines read on the
// way are kept for the failure message.
bool waitForLine(ChildProcess& stream, std::initializer_list<const char*> parts, std::string& seen,
                 std::chrono::milliseconds limit = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const std::optional<std::string> line = stream.readLine(left);
        if (!line)
            return false;
        seen += *line + "\n";
        bool all = true;
        for (const char* part : parts)
            all = all && line->find(part) != std::string::npos;
        if (all)
            return true;
    }
    return false;
}

// The width of the last buffer in `seen`: create_buffer(new id, offset, width, height, ...).
int bufferWidth(const std::string& seen)
{
    const std::size_t call = seen.rfind("create_buffer(");
    if (call == std::string::npos)
        return 0;
    int id = 0, offset = 0, width = 0;
    if (std::sscanf(seen.c_str() + call, "create_buffer(new id wl_buffer@%d, %d, %d,", &id, &offset, &width) != 3)
        return 0;
    return width;
}

class ProgramOnWayland : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("WAYLAND_DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        ::setenv("KESTROVA_DATA_DIR", (dir / "Data").c_str(), 1);
        ::setenv("LANGUAGE", "en_US", 1);
        ::unsetenv("DISPLAY");
        // No session bus: the developer's own would take the program's tray item.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
        // Qt's EGL check loads Mesa's software renderer, whose leak at exit has only that
        // module's frames, unloaded by then, below the allocator; a full unwind reaches the
        // library names the leak suppressions match.
        if (const char* leakOptions = ::getenv("LSAN_OPTIONS"))
            ::setenv("LSAN_OPTIONS", (std::string(leakOptions) + ":fast_unwind_on_malloc=0").c_str(), 1);

        // Weston logs to stderr; it listens on its socket before it loads its shell.
        compositor.emplace("/bin/sh", std::vector<std::string>{
                                          "-c", "exec /usr/bin/weston --backend=headless-backend.so --socket=" + display +
                                                    " --debug --idle-time=0 2>&1"});
        std::string log;
        ASSERT_TRUE(waitForLine(*compositor, {"Loading module", "desktop-shell.so"}, log)) << log;
        protocol.emplace("/usr/bin/weston-debug", std::vector<std::string>{"proto"});
        ASSERT_TRUE(protocol->started());
    }

    TempDir dir;
    fs::path runtime = dir / "runtime";
    std::string display = "wayland-kestrova-" + std::to_string(::getpid());
    std::optional<ChildProcess> compositor;
    std::optional<ChildProcess> protocol;
};

TEST_F(ProgramOnWayland, ShowsItsWindowAndTheDpiPopupAndEndsCleanly)
{
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    ASSERT_TRUE(program.started());
    const std::optional<std::string> line = program.readLine(20s);
    ASSERT_TRUE(line.has_value() && line->rfind(kSocketLine, 0) == 0) << line.value_or("no line");
    const std::string socket = line->substr(sizeof kSocketLine - 1);

    std::string seen;
    ASSERT_TRUE(waitForLine(*protocol, {"set_title(\"Kestrova gaming mouse\")"}, seen)) << seen;
    ASSERT_TRUE(waitForLine(*protocol, {"set_app_id(\"org.kestrova.Kestrova\")"}, seen)) << seen;
    // The window sizes itself to the compositor's screen; a buffer wider than the popup is its.
    bool drawn = false;
    while (!drawn && waitForLine(*protocol, {"create_buffer("}, seen))
        drawn = bufferWidth(seen) >= 600;
    ASSERT_TRUE(drawn) << "the main window was not drawn\n" << seen;

    // The press reaches the page once the receiver is bound; pressing again does no harm.
    bool popup = false;
    for (int attempt = 0; attempt < 20 && !popup; ++attempt) {
        ASSERT_EQ(sendControlCommand(socket, "press dpi").value_or("no answer"), "ok");
        popup = waitForLine(*protocol, {"get_toplevel("}, seen, 1s);
    }
    ASSERT_TRUE(popup) << "no second window\n" << seen;
    EXPECT_TRUE(waitForLine(*protocol, {"create_buffer(", ", 200, 50, "}, seen)) << "the DPI popup was not drawn\n"
                                                                                   << seen;

    program.signal(SIGTERM);
    const std::optional<int> code = program.waitForExit(20s);
    ASSERT_TRUE(code.has_value()) << "the program did not end";
    EXPECT_EQ(*code, 0);
}

} // namespace
} // namespace kestrova::test
