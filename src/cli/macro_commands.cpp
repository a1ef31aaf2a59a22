#include <ostream>

#include "cli/commands.h"

namespace kestrova::cli {

int macroCommand(const Args&, std::ostream&, std::ostream& err)
{
    err << "kestrova-ctl: macro show is not available yet\n";
    return kExitFailure;
}

} // namespace kestrova::cli
