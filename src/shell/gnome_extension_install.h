#pragma once
// The GNOME Shell extension's installation: the one the running shell loads (see
// gnomeExtensionFor) copied from the program's helpers into the user's extensions folder, in
// place of one installed before (for an older shell, say).

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrova {

inline constexpr char kGnomeExtensionUuid[] = "focus@kestrova.org";

struct GnomeExtensionInstall {
    bool done = false;
    std::string error;
    // Installed, with a word of warning (a shell newer than the extension names).
    std::string note;
};

// From helperFolder/gnome-shell/<42|45>/<uuid> to extensionsFolder/<uuid>.
GnomeExtensionInstall installGnomeExtension(const std::filesystem::path& helperFolder, std::string_view shellVersion,
                                            const std::filesystem::path& extensionsFolder);

} // namespace kestrova
