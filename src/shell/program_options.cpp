/*
 * Turns the argument list into a ProgramOptions in one pass and holds the help text. Flags only
 * set fields here; answerWithoutRunning later acts on help first, then version, then error, so
 * their order on the line does not matter unless a refused value cuts the pass short.
 */
#include "shell/program_options.h"

#include <string_view>

#include "shell/autostart_entry.h"
#include "sim/simulated_devices.h"

namespace kestrova {

namespace {

constexpr std::string_view kSimulate = "--simulate";

} // namespace

ProgramOptions parseProgramOptions(std::span<const std::string> args)
{
    ProgramOptions options;
    for (const std::string& arg : args) {
        const std::string_view a = arg;
        if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--background") {
            options.background = true;
        } else if (a == kAutostartArgument) {
            options.autostart = true;
        } else if (a == "--version") {
            options.version = true;
        } else if (a == kSimulate || (a.size() > kSimulate.size() && a.substr(0, kSimulate.size() + 1) == "--simulate=")) {
            // Skips the name and the "=": "--simulate=cable,ble" gives "cable,ble". Bare
            // "--simulate" and "--simulate=" both give an empty value, while "--simulated" never
            // gets here.
            const std::string_view value = a.size() > kSimulate.size() ? a.substr(kSimulate.size() + 1) : "";
            SimulateOption parsed = parseSimulateOption(value);
            if (!parsed.ok()) {
                options.error = "--simulate: " + parsed.error;
                // Later arguments stay unread: a "--help" before the refused value still prints
                // the help, one after it does not.
                return options;
            }
            // A repeated --simulate replaces the earlier list rather than adding to it.
            options.simulate = std::move(parsed.connections);
        }
    }
    return options;
}

std::string programUsage()
{
    // Printed for --help and after a refused option's message. The connection names are plain text
    // here, so a change in what parseSimulateOption accepts must be copied by hand.
    return "Usage: kestrova [--background] [--simulate[=CONNECTIONS]]\n"
           "\n"
           "The configuration utility for the Kestrova gaming mouse. It runs once per user and lives\n"
           "in the tray; starting it again brings its window to the front.\n"
           "\n"
           "  --simulate[=CONNECTIONS]  run against a virtual mouse instead of the hardware.\n"
           "                            CONNECTIONS is a comma-separated list of cable, 2.4g,\n"
           "                            4k-a, 4k-b and ble (default 2.4g). The path of its control\n"
           "                            socket is printed at start.\n"
           "  --background              run without a window and without a tray icon, serving\n"
           "                            kestrova-ctl and other clients over D-Bus; starting\n"
           "                            kestrova again opens the window\n"
           "  --version                 print the version\n"
           "  --help                    print this help\n";
}

} // namespace kestrova
