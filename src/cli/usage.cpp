#include <ostream>

#include "cli/commands.h"

namespace kestrova::cli {

void printUsage(std::ostream& out)
{
    out << "Usage: kestrova-ctl COMMAND [ARGUMENTS]\n"
           "\n"
           "Profile and macro files:\n"
           "  profile new NAME -o FILE.pro        write a profile with default settings named NAME\n"
           "  profile show FILE.pro [--json]      print every setting and the 18 button functions\n"
           "  reports FILE.pro [--since OLD.pro]  print the reports an apply would send, one hex line each\n"
           "                                      (all groups; with --since only what differs from OLD.pro)\n"
           "  macro show FILE.macro [--json]      print a macro and its actions\n"
           "  button list                         the functions a button can be given, with their codes\n"
           "  button set FILE.pro SLOT FUNCTION   give button SLOT (1 to 18) a function: a name of\n"
           "                                      button list, or shortcut:ctrl+shift+f5; one of buttons\n"
           "                                      1 to 16 must stay a left click\n"
           "\n"
           "The program's macros (in its Data folder; while the program runs, its own next change\n"
           "of the macros replaces what these commands wrote):\n"
           "  macro list [--json]                 every macro with its number of actions and size\n"
           "  macro export NAME -o FILE.macro     write the macro named NAME (any case) to a file\n"
           "  macro import FILE.macro             add the macro in the file; a taken name gets _1, _2, ...\n"
           "\n"
           "With a mouse (add --simulate[=cable,2.4g,4k-a,4k-b,ble] to use a virtual mouse instead):\n"
           "  list                                the connections to the mouse that are up\n"
           "  status [--json]                     connection, battery and charging\n"
           "  read [--json] [-o FILE.pro]         read the mouse's settings back and show or save them\n"
           "  apply FILE.pro [--verify]           write every setting of a profile to the mouse; with\n"
           "                                      --verify read it back and compare\n"
           "  --sim=LINE                          with --simulate: a command for the virtual mouse once\n"
           "                                      it is connected, e.g. --sim='fault fail-writes 25'\n"
           "\n"
           "  --help                              show this text\n"
           "  --version                           show the version\n"
           "\n"
           "Exit codes: 0 done, 1 failed (the message says why), 2 wrong usage, 3 macro export: no\n"
           "macro of that name; list, status, read, apply: the mouse is plugged in but this user may\n"
           "not open it (the message says how to install the rule), 4 macro import: the file is not a\n"
           "macro file.\n";
}

} // namespace kestrova::cli
