#pragma once
// The file name of a process's program, for the rules' program match.

#include <string>
#include <sys/types.h>

namespace kestrova {

// The file name of /proc/PID/exe, or of its command name when that link may not be read (a
// process of another user); empty when the process is gone.
std::string processFileName(pid_t pid);

} // namespace kestrova
