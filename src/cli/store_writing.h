#pragma once
// How kestrova-ctl gets to write the program's own stores (the macros in the Data folder), and
// the files its commands are told to write.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/store_lock.h"

namespace kestrova::cli {

// Takes the stores' lock for a read, change and write. While the program runs it alone writes
// the stores (its next save would replace what this tool wrote), so the tool refuses (without
// --direct the store commands go through the program's session service instead); another
// kestrova-ctl that writes is waited for, a few seconds at most. Nothing when the lock is held;
// else the exit code, the reason said on err.
std::optional<int> holdStoresForWriting(StoreLock& lock, std::ostream& err);

// Why the file a command was told to write (-o) may not be written; nothing when it may. A new
// path or a regular file may; the program's own stores and settings may not (a device, a pipe
// or a folder is refused where it is written).
std::optional<std::string> outputFileProblem(const std::string& path);

} // namespace kestrova::cli
