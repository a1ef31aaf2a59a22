#include "shell/gnome_extension_install.h"

#include <system_error>

#include "shell/focus_source_choice.h"

namespace kestrova {

GnomeExtensionInstall installGnomeExtension(const std::filesystem::path& helperFolder, std::string_view shellVersion,
                                            const std::filesystem::path& extensionsFolder)
{
    namespace fs = std::filesystem;
    const GnomeExtensionChoice choice = gnomeExtensionFor(shellVersion);
    if (choice.folder.empty())
        return {false, choice.problem, {}};
    const fs::path from = helperFolder / "gnome-shell" / choice.folder / kGnomeExtensionUuid;
    const fs::path to = extensionsFolder / kGnomeExtensionUuid;
    std::error_code ec;
    if (!fs::is_directory(from, ec))
        return {false, "the GNOME Shell extension is missing from " + from.string(), {}};
    // The other form's files must not stay beside this one's (a shell that was upgraded).
    fs::remove_all(to, ec);
    if (!ec)
        fs::create_directories(to, ec);
    if (!ec)
        fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec)
        return {false, "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message(), {}};
    return {true, {}, choice.note};
}

} // namespace kestrova
