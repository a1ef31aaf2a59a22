#pragma once
// The paths a client hands the service: checked before the program opens them, as the window's
// file dialogs would let them through. Only absolute paths are taken (the program's working
// folder is not the caller's); a file to read must be a regular file no larger than maxBytes (a
// FIFO or a device would block the program, a huge file would fill its memory); a file to write
// must be new or a regular file, in a folder that exists.

#include <cstdint>
#include <filesystem>
#include <string>

namespace kestrova::service {

// An empty string when the path may be read; else why not.
std::string readablePathProblem(const std::filesystem::path& path, std::uintmax_t maxBytes);
// An empty string when the path may be written; else why not.
std::string writablePathProblem(const std::filesystem::path& path);

} // namespace kestrova::service
