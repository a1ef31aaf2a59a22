#include "platform/focus/process_name.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace kestrova {

std::string processFileName(pid_t pid)
{
    if (pid <= 0)
        return {};
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink(proc / "exe", ec);
    if (!ec && exe.has_filename()) {
        std::string name = exe.filename().string();
        // A program replaced while it runs keeps its old file's name with this mark.
        constexpr std::string_view deleted = " (deleted)";
        if (name.size() > deleted.size() && name.ends_with(deleted))
            name.resize(name.size() - deleted.size());
        return name;
    }
    std::ifstream comm(proc / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace kestrova
