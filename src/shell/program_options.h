#pragma once
// What the program makes of its command line. Only --simulate[=...], --background, --help,
// --version and the autostart entry's "-auto" mean something; everything else (Qt's own
// options, anything unknown) is left alone, so that such a start behaves like one without
// arguments.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/sim_link.h"

namespace kestrova {

struct ProgramOptions {
    // The virtual mouse's connections; nothing: the hardware.
    std::optional<std::vector<Link>> simulate;
    // No window and no tray icon until the program is started again (or asked over D-Bus).
    bool background = false;
    // Started by the autostart entry at login: in the tray (minimised without one), not in front.
    bool autostart = false;
    bool help = false;
    bool version = false;
    std::string error; // a value that was refused; empty when the line was taken
};

// args without the program's own name.
ProgramOptions parseProgramOptions(std::span<const std::string> args);

std::string programUsage();

} // namespace kestrova
