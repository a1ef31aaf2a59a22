// `kestrova --background`: the device side and the session service with no window and no tray
// icon; starting the program again opens the window.

#include <fstream>
#include <sstream>

#include "program_on_x.h"
#include "support/private_bus.h"

namespace kestrova::test {
namespace {

TEST_F(ProgramOnX, InTheBackgroundNoWindowShowsUntilTheProgramIsStartedAgain)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--background", "--simulate=cable"});
    ASSERT_TRUE(program.started());
    // The service takes its name once start-up has ended; a window would have been shown by then.
    ASSERT_TRUE(bus.waitForOwner("org.kestrova.Kestrova1"));
    EXPECT_EQ(sh(std::string("xdotool search --onlyvisible --name '") + kWindowTitle + "'").out, "");
    EXPECT_EQ(sh("xdotool search --onlyvisible --class kestrova").out, "") << "no window of any kind, no tray item";
    // Without application rules nothing follows the focus: the focus module and the desktop's
    // libraries stay unloaded, as do the window libraries.
    std::ostringstream maps;
    maps << std::ifstream("/proc/" + std::to_string(program.pid()) + "/maps").rdbuf();
    for (const char* library : {"libfocus.so", "libxcb.so", "libwayland-client.so", "libQt6Gui.so", "libQt6Widgets.so"})
        EXPECT_EQ(maps.str().find(library), std::string::npos) << library << " is mapped:\n" << maps.str();

    const ProgramResult second = runProgram(KESTROVA_PROGRAM_PATH, {"--simulate=cable"});
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_FALSE(findWindow().empty()) << "the running program did not open its window";
    endWithSigterm(program);
}

} // namespace
} // namespace kestrova::test
