#pragma once
// The module folder (where the program file is) and the Data folder (where the stores and
// CONFIG.ini live). Paths are returned with a trailing separator.

#include <filesystem>
#include <optional>
#include <string>

namespace kestrova {

// What the folder rules look at, so that tests can give their own.
struct FolderInputs {
    std::filesystem::path executable;           // the running program's file
    std::optional<std::string> dataDirOverride; // $KESTROVA_DATA_DIR
    std::optional<std::string> xdgDataHome;     // $XDG_DATA_HOME
    std::optional<std::string> home;            // $HOME
};

FolderInputs currentFolderInputs();

std::filesystem::path moduleFolder(const FolderInputs& in);
std::filesystem::path moduleFolder();

// Chooses the Data folder and creates it when missing: $KESTROVA_DATA_DIR when set; else the
// module folder's "Data/" when it is (or can be made) a writable folder, for portable use;
// else $XDG_DATA_HOME/kestrova/Data/ (~/.local/share/kestrova/Data/). A folder that cannot be
// created is not reported: files inside it then fail where they are opened.
std::filesystem::path dataFolder(const FolderInputs& in);
std::filesystem::path dataFolder();

// The store folder inside the Data folder ("ms_5/"), created when missing.
std::filesystem::path storeFolder(const std::filesystem::path& dataFolder);

} // namespace kestrova
