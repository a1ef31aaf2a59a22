#pragma once
// The program in the background and the program with its window hand over to one another in the
// same process (the session's service manager keeps following it): each starts the other by
// its absolute path, with the arguments it was given.

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrova {

inline constexpr std::string_view kBackgroundOption = "--background";

bool asksForBackground(int argc, char** argv);

// Replaces the running program with file; argv is passed on without the arguments equal to
// `without` (none when empty). Returns only when that fails, with the reason.
std::string replaceProgram(const std::filesystem::path& file, int argc, char** argv, std::string_view without = {});

} // namespace kestrova
