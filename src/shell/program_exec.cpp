/*
 * Looks for the background option among the arguments and replaces the process image through
 * execv, so the process id stays the same across the hand-over.
 */
#include "shell/program_exec.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kestrova {

bool asksForBackground(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] == kBackgroundOption)
            return true;
    return false;
}

std::string replaceProgram(const std::filesystem::path& file, int argc, char** argv, std::string_view without)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (i == 0 || without.empty() || argv[i] != without)
            args.push_back(argv[i]);
    // execv takes no count: this null pointer ends the list.
    args.push_back(nullptr);
    ::execv(file.c_str(), args.data());
    return file.string() + ": " + std::strerror(errno);
}

} // namespace kestrova
