#include "platform/program_folders.h"

#include <unistd.h>

#include <cstdlib>

#include "install_layout.h"
#include "platform/program_files.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> environment(const char* name)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        return std::nullopt;
    return std::string(v);
}

fs::path withSeparator(fs::path p)
{
    p /= "";
    return p;
}

// A folder we may write into, created when missing.
bool usableFolder(const fs::path& p)
{
    std::error_code ec;
    if (!fs::is_directory(p, ec))
        fs::create_directories(p, ec);
    return fs::is_directory(p, ec) && ::access(p.c_str(), W_OK | X_OK) == 0;
}

// The installed folders, relative to bin/; ".." is resolved so that messages show plain paths.
fs::path installed(const FolderInputs& in, const char* relative)
{
    return withSeparator((in.executable.parent_path() / relative).lexically_normal());
}

} // namespace

FolderInputs currentFolderInputs()
{
    FolderInputs in;
    std::error_code ec;
    in.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        in.executable = fs::current_path(ec) / "kestrova";
    else
        in.executable = windowedProgramFor(in.executable);
    in.dataDirOverride = environment("KESTROVA_DATA_DIR");
    in.xdgDataHome = environment("XDG_DATA_HOME");
    in.home = environment("HOME");
    return in;
}

fs::path moduleFolder(const FolderInputs& in) { return withSeparator(in.executable.parent_path()); }

fs::path moduleFolder() { return moduleFolder(currentFolderInputs()); }

bool isPortableLayout(const FolderInputs& in)
{
    std::error_code ec;
    return fs::is_regular_file(moduleFolder(in) / "res" / kMainSkinFile, ec);
}

fs::path skinFolder(const FolderInputs& in)
{
    return isPortableLayout(in) ? moduleFolder(in) / "res" / "" : installed(in, layout::kBinToSkins);
}

fs::path skinFolder() { return skinFolder(currentFolderInputs()); }

std::vector<fs::path> moduleSearchFolders(const FolderInputs& in)
{
    return {moduleFolder(in), installed(in, layout::kBinToModules)};
}

std::vector<fs::path> moduleSearchFolders() { return moduleSearchFolders(currentFolderInputs()); }

fs::path installedUdevRule(const FolderInputs& in, std::string_view fileName)
{
    return installed(in, layout::kBinToUdevRules) / fileName;
}

fs::path dataFolder(const FolderInputs& in)
{
    if (in.dataDirOverride) {
        const fs::path p = *in.dataDirOverride;
        usableFolder(p);
        return withSeparator(p);
    }
    const fs::path portable = moduleFolder(in) / "Data";
    if (isPortableLayout(in) && usableFolder(portable))
        return withSeparator(portable);
    fs::path base;
    if (in.xdgDataHome && fs::path(*in.xdgDataHome).is_absolute())
        base = *in.xdgDataHome;
    else if (in.home)
        base = fs::path(*in.home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    const fs::path user = base / "kestrova" / "Data";
    usableFolder(user);
    return withSeparator(user);
}

fs::path dataFolder() { return dataFolder(currentFolderInputs()); }

fs::path storeFolder(const fs::path& data)
{
    const fs::path p = data / "ms_5";
    usableFolder(p);
    return withSeparator(p);
}

} // namespace kestrova

namespace kestrova {

fs::path batteryHistoryFile()
{
    fs::path base;
    if (const auto state = environment("XDG_STATE_HOME"); state && fs::path(*state).is_absolute())
        base = *state;
    else if (const auto home = environment("HOME"))
        base = fs::path(*home) / ".local" / "state";
    else
        base = fs::temp_directory_path();
    return base / "kestrova" / "battery.sqlite";
}

fs::path cacheFolder()
{
    if (const auto cache = environment("XDG_CACHE_HOME"); cache && fs::path(*cache).is_absolute())
        return fs::path(*cache) / "kestrova";
    if (const auto home = environment("HOME"))
        return fs::path(*home) / ".cache" / "kestrova";
    return {};
}

} // namespace kestrova
