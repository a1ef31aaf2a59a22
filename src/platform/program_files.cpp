#include "platform/program_files.h"

#include "install_layout.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

fs::path besideOrInstalled(const fs::path& running, const char* name, const char* installedRelative)
{
    // Never relative to the current folder.
    if (!running.is_absolute())
        return {};
    const fs::path folder = running.parent_path();
    std::error_code ec;
    if (fs::is_regular_file(folder / name, ec))
        return folder / name;
    return (folder / installedRelative / name).lexically_normal();
}

} // namespace

fs::path windowedProgramFile(const fs::path& running)
{
    return besideOrInstalled(running, layout::kWindowedProgram, layout::kBackgroundToBin);
}

fs::path backgroundProgramFile(const fs::path& running)
{
    return besideOrInstalled(running, layout::kBackgroundProgram, layout::kBinToBackground);
}

fs::path windowedProgramFor(const fs::path& running)
{
    return running.filename() == layout::kBackgroundProgram ? windowedProgramFile(running) : running;
}

fs::path runningProgramFile()
{
    std::error_code ec;
    fs::path file = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : file;
}

} // namespace kestrova
