#pragma once
// The desktop's own mouse settings: which program opens them on the desktop the session names
// in XDG_CURRENT_DESKTOP. Desktops without such a program get none, and the page leaves out
// the button that would open them.

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A program with fixed arguments, started without a shell.
struct DesktopCommand {
    std::string program;
    std::vector<std::string> arguments;
    friend bool operator==(const DesktopCommand&, const DesktopCommand&) = default;
};

// The programs to try in order. XDG_CURRENT_DESKTOP is a list separated by colons, the most
// specific name first ("ubuntu:GNOME"); names compare without regard to ASCII case. Empty where
// no mouse settings are known.
std::vector<DesktopCommand> mouseSettingsCommands(std::string_view currentDesktop);

} // namespace kestrova
