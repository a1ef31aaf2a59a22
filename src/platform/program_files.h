#pragma once
// The two program files: the program with its window (bin/kestrova) and the program in the
// background, which links no widget code (libexec/kestrova/kestrova-background). Each finds the
// other by an absolute path, never on PATH: beside itself (the build tree, a portable unpack),
// else where the installed layout puts it, relative to itself. Nothing (an empty path) when the
// running program's own path is not known as an absolute one.

#include <filesystem>

namespace kestrova {

std::filesystem::path windowedProgramFile(const std::filesystem::path& running);
std::filesystem::path backgroundProgramFile(const std::filesystem::path& running);

// The program with its window that the running program belongs to: itself, or the one the program
// in the background hands over to. The program's folders (skins, modules, Data) are found from it.
std::filesystem::path windowedProgramFor(const std::filesystem::path& running);

// The running program's own file (/proc/self/exe).
std::filesystem::path runningProgramFile();

} // namespace kestrova
