#pragma once
// The offline commands of kestrova-ctl. Each takes the words after its own name and returns the
// process exit code; output goes to out, problems to err.

#include <iosfwd>
#include <string>
#include <vector>

namespace kestrova::cli {

using Args = std::vector<std::string>;

// One exit code per kind of failure; printUsage lists them.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a file could not be read or written
inline constexpr int kExitUsage = 2;
// macro export: no macro of that name in the program's macros. macro import: the file cannot be
// read as a macro file (one of exactly 3,096 bytes).
inline constexpr int kExitNoSuchMacro = 3;
inline constexpr int kExitNotAMacroFile = 4;
inline constexpr int kExitNoMouse = 5;            // no connection to the mouse is up
inline constexpr int kExitReadOnly = 6;           // the connection cannot write settings (4 kHz receiver)
inline constexpr int kExitNotAcknowledged = 7;    // the mouse did not confirm a write
inline constexpr int kExitWriteFailed = 8;        // a write failed on every attempt
inline constexpr int kExitDeviceGone = 9;         // the mouse went away during the command
inline constexpr int kExitNoAnswer = 10;          // the mouse did not answer the read-back
inline constexpr int kExitDiffers = 11;           // --verify found settings that differ
inline constexpr int kExitTimedOut = 12;          // the mouse did not finish in the time its retries allow
// The mouse is plugged in but this user may not open it (the udev rule is missing).
inline constexpr int kExitNoAccess = 13;
// A setting of the profile cannot be set over the connection in use (the polling rate over
// Bluetooth) and the mouse holds another value; everything else was applied.
inline constexpr int kExitNotCarried = 14;
// The program's macro store is there but cannot be used (macro list, macro export).
inline constexpr int kExitUnusableStore = 15;
// The program is running and owns its stores (macro import).
inline constexpr int kExitProgramRuns = 16;
// Another kestrova-ctl kept changing the stores for longer than the wait allows.
inline constexpr int kExitStoresBusy = 17;
// battery: the program has recorded no battery history (it has not yet seen the mouse).
inline constexpr int kExitNoHistory = 18;
// Refused: the profile would break the rules every profile keeps (a value out of its range, an
// enabled DPI stage at 0 or none enabled, no name, no left click among buttons 1 to 16).
inline constexpr int kExitBreaksRules = 19;

int profileCommand(const Args& args, std::ostream& out, std::ostream& err);
int reportsCommand(const Args& args, std::ostream& out, std::ostream& err);
int macroCommand(const Args& args, std::ostream& out, std::ostream& err);
int buttonCommand(const Args& args, std::ostream& out, std::ostream& err);
// The battery as the program recorded it, and the estimate; --history lists the records.
int batteryCommand(const Args& args, std::ostream& out, std::ostream& err);
// The application rules in the Data folder: list them, add one (APP PROFILE), remove one (N).
int rulesCommand(const Args& args, std::ostream& out, std::ostream& err);
// profile select NAME: the stored selection becomes NAME.
int profileSelectCommand(const Args& args, std::ostream& out, std::ostream& err);
// list, status, read, apply: the commands that talk to a mouse.
int deviceCommand(const std::string& command, const Args& args, std::ostream& out, std::ostream& err);

void printUsage(std::ostream& out);

// Options every command takes before or after its name: the command (empty when there is none)
// and the remaining words with the options in the order given.
struct CommandLine {
    std::string command;
    Args rest;
};
CommandLine splitCommandLine(const Args& args);
// Takes every `option` out of args; true when there was one.
bool takeOption(Args& args, const std::string& option);

} // namespace kestrova::cli
