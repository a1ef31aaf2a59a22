/*
 * Sorts the words of the command line into a command and the rest, takes options out of a list of
 * words, and prints the help text. The first word that is not a global option becomes the command;
 * the other words keep their order for the command to interpret. A command can then strip the
 * options it knows with takeOption before it counts what remains, as rulesCommand does with
 * --direct. Nothing here rejects a word, so an unknown option or a missing command is for the
 * caller to notice. The help text is a fixed literal that does not follow the parsing, so change
 * them together.
 */
#include <ostream>

#include "cli/commands.h"

namespace kestrova::cli {

namespace {

// The options that mean the same for every command.
bool globalOption(const std::string& a)
{
    // The first three must match the whole word. The last two carry a value after the equals sign
    // and match by their start: rfind with position 0 can find the text only at the very
    // beginning. A bare --sim or --json=1 is therefore not global, and in front of the command it
    // would itself be taken as the command. An option has to be listed here before users can write
    // it ahead of the command.
    return a == "--json" || a == "--direct" || a == "--simulate" || a.rfind("--simulate=", 0) == 0 || a.rfind("--sim=", 0) == 0;
}

} // namespace

// The words --json battery --history give the command battery and the rest --json, --history.
// Options written ahead of the command move into rest instead of being consumed, so a command
// finds them in the same list wherever the user put them. When there are no words, or only global
// options, command is never assigned.
CommandLine splitCommandLine(const Args& args)
{
    CommandLine line;
    // A flag rather than a test for an empty command, because an empty word can itself be taken as
    // the command.
    bool found = false;
    for (const std::string& a : args) {
        // Once the command is found every later word goes to rest, whatever it looks like. --help
        // and --version are not global options, so either one standing first comes out as the
        // command.
        if (!found && !globalOption(a)) {
            line.command = a;
            found = true;
        } else {
            // Appending keeps the order, on which an option followed by its value depends, such as
            // -o FILE.pro.
            line.rest.push_back(a);
        }
    }
    return line;
}

// Tells whether the option was given and removes it, so that the caller can go by the number and
// position of the words left. Only the exact word is taken: asking for --simulate leaves
// --simulate=ble in the list.
bool takeOption(Args& args, const std::string& option)
{
    // std::erase drops every copy and returns how many there were, so an option given twice counts
    // as given once and leaves no stray word behind.
    return std::erase(args, option) > 0;
}

void printUsage(std::ostream& out)
{
    // Adjacent pieces join into one literal, so a piece without its closing newline would run into
    // the next line. Descriptions of commands and options start after 38 characters; a command too
    // long for that has its description on the next line. The exit numbers are typed by hand and
    // must agree with the kExit constants that the commands return.
    out << "Usage: kestrova-ctl [OPTIONS] COMMAND [ARGUMENTS] [OPTIONS]\n"
           "\n"
           "Profile and macro files:\n"
           "  profile new NAME -o FILE.pro        write a profile with default settings named NAME\n"
           "  profile show FILE.pro [--json]      print every setting and the 18 button functions\n"
           "  profile select NAME                 make NAME the program's selected profile (while it runs,\n"
           "                                      the program sends it to the mouse at once; else when it starts)\n"
           "  rules list                          the rules that pick a profile by the application in\n"
           "                                      front, numbered, and the profile for every other window\n"
           "                                      (while the program runs, the rules go through it)\n"
           "  rules add APP PROFILE               add a rule: windows of application id APP get PROFILE\n"
           "  rules remove N                      remove rule N\n"
           "  reports FILE.pro [--since OLD.pro]  print the reports an apply would send, one hex line each\n"
           "                                      (all groups; with --since only what differs from OLD.pro)\n"
           "  macro show FILE.macro [--json]      print a macro and its actions\n"
           "  button list                         the functions a button can be given, with their codes\n"
           "  button set FILE.pro SLOT FUNCTION   give button SLOT (1 to 18) a function: a name of\n"
           "                                      button list, or shortcut:ctrl+shift+f5; one of buttons\n"
           "                                      1 to 16 must stay a left click\n"
           "  button set --profile NAME SLOT FUNCTION\n"
           "                                      the same in the program's profile NAME (while the program\n"
           "                                      runs, through it; a change to its current profile is sent)\n"
           "\n"
           "The program's macros (in its Data folder; while the program runs, these go through it):\n"
           "  macro list [--json]                 every macro with its number of actions and size\n"
           "  macro export NAME -o FILE.macro     write the macro named NAME (any case) to a file\n"
           "  macro import FILE.macro             add the macro in the file; a taken name gets _1, _2, ...\n"
           "  battery [--json]                    the battery as the program last recorded it, the\n"
           "                                      time left and the wear\n"
           "  battery --history [--since DATE] [--json|--csv]\n"
           "                                      the recorded spans and events (DATE: 2027-01-03 or\n"
           "                                      2027-01-03T14:05, local time)\n"
           "\n"
           "With a mouse (add --simulate[=cable,2.4g,4k-a,4k-b,ble] to use a virtual mouse instead;\n"
           "while the program runs, these go through it and apply makes the file's profile its current one):\n"
           "  list                                the connections to the mouse that are up\n"
           "  status [--json]                     connection, battery and charging, and whether the tool\n"
           "                                      went through the running program or opened the mouse\n"
           "  read [--json] [-o FILE.pro]         read the mouse's settings back and show or save them\n"
           "  apply FILE.pro [--verify]           write every setting of a profile to the mouse; with\n"
           "                                      --verify read it back and compare\n"
           "\n"
           "Options (before or after the command):\n"
           "  --json                              print JSON instead of text\n"
           "  --direct                            open the mouse and the stores directly even while the\n"
           "                                      program runs (macro import, rules add and remove, profile\n"
           "                                      select and button set --profile then refuse)\n"
           "  --simulate[=LIST]                   use a virtual mouse with these connections\n"
           "  --sim=LINE                          with --simulate: a command for the virtual mouse once\n"
           "                                      it is connected, e.g. --sim='fault fail-writes 25'\n"
           "  --help                              show this text\n"
           "  --version                           show the version\n"
           "\n"
           "Exit status:\n"
           "  0   success\n"
           "  1   a file could not be read or written\n"
           "  2   the command line is wrong\n"
           "  3   macro export: no macro of that name\n"
           "  4   macro import: the file is not a macro file, or its macro has no name\n"
           "  5   no mouse is connected\n"
           "  6   the connection cannot change settings (a 4 kHz receiver): use the cable or the\n"
           "      2.4 GHz receiver\n"
           "  7   the mouse did not confirm a setting\n"
           "  8   a setting could not be sent (every attempt failed)\n"
           "  9   the mouse was disconnected during the command\n"
           "  10  the mouse did not answer the read-back\n"
           "  11  --verify: the mouse holds other settings than the profile\n"
           "  12  the mouse did not finish in the time its retries allow\n"
           "  13  the mouse is plugged in but this user may not open it (the message says how to\n"
           "      install the udev rule)\n"
           "  14  a setting cannot be set over the connection in use (the polling rate over\n"
           "      Bluetooth) and the mouse holds another value; the rest was applied\n"
           "  15  macro list, macro export: the program's macro store cannot be used (it is left\n"
           "      as it is; the program, or macro import, moves it aside)\n"
           "  16  the program is running and owns the stores the command would change (with\n"
           "      --direct, or a command that does not go through it): use its window, or end it first\n"
           "  17  macro import: another kestrova-ctl kept changing the macros for 5 seconds\n"
           "  18  battery: no battery history has been recorded yet\n"
           "  19  refused: the profile would break the rules every profile keeps (a value out\n"
           "      of its range, an enabled DPI stage at 0 or none enabled, an empty name, no\n"
           "      left click among buttons 1 to 16); apply names each value and sends nothing,\n"
           "      button set leaves the file as it was\n";
}

} // namespace kestrova::cli
