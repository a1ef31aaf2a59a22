#pragma once
// The offline commands of kestrova-ctl. Each takes the words after its own name and returns the
// process exit code; output goes to out, problems to err.

#include <iosfwd>
#include <string>
#include <vector>

namespace kestrova::cli {

using Args = std::vector<std::string>;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// macro export: no macro of that name in the program's macros. macro import: the file cannot be
// read as a macro file (one of exactly 3,096 bytes).
inline constexpr int kExitNoSuchMacro = 3;
inline constexpr int kExitNotAMacroFile = 4;
// The device commands (list, status, read, apply): the mouse is plugged in but this user may not
// open it (the udev rule is missing).
inline constexpr int kExitNoAccess = 3;

int profileCommand(const Args& args, std::ostream& out, std::ostream& err);
int reportsCommand(const Args& args, std::ostream& out, std::ostream& err);
int macroCommand(const Args& args, std::ostream& out, std::ostream& err);
int buttonCommand(const Args& args, std::ostream& out, std::ostream& err);
// list, status, read, apply: the commands that talk to a mouse.
int deviceCommand(const std::string& command, const Args& args, std::ostream& out, std::ostream& err);

void printUsage(std::ostream& out);

} // namespace kestrova::cli
