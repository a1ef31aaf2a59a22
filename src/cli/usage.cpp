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
           "\n"
           "  --help                              show this text\n"
           "  --version                           show the version\n";
}

} // namespace kestrova::cli
