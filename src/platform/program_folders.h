#pragma once
// The module folder (where the program file is), the skin and module folders, and the Data
// folder (where the stores and CONFIG.ini live). Folders are returned with a trailing separator.
//
// Two layouts are recognised. A portable one (the build tree, an unpacked archive) has the skin
// folder res/ beside the program and keeps its Data folder there too. An installed one (bin/,
// lib/kestrova/, share/kestrova/res/ under one prefix) is found relative to the program, so a
// moved prefix still works, and keeps the user's data under the XDG data home.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// What the folder rules look at, so that tests can give their own.
struct FolderInputs {
    std::filesystem::path executable;           // the program's file (windowedProgramFor the running one)
    std::optional<std::string> dataDirOverride; // $KESTROVA_DATA_DIR
    std::optional<std::string> xdgDataHome;     // $XDG_DATA_HOME
    std::optional<std::string> home;            // $HOME
};

FolderInputs currentFolderInputs();

std::filesystem::path moduleFolder(const FolderInputs& in);
std::filesystem::path moduleFolder();

inline constexpr const char* kMainSkinFile = "main.xml";

// True when the module folder holds the skin folder res/ with the main skin.
bool isPortableLayout(const FolderInputs& in);
// The module folder's res/ in a portable layout, else the installed skin folder.
std::filesystem::path skinFolder(const FolderInputs& in);
std::filesystem::path skinFolder();
// Where run-time modules are looked for, in order: the module folder, then the installed one.
std::vector<std::filesystem::path> moduleSearchFolders(const FolderInputs& in);
std::vector<std::filesystem::path> moduleSearchFolders();
// The udev rule file as an installed program ships it (it may not exist).
std::filesystem::path installedUdevRule(const FolderInputs& in, std::string_view fileName);

// Chooses the Data folder and creates it when missing: $KESTROVA_DATA_DIR when set; else, in a
// portable layout, the module folder's "Data/" when it is (or can be made) a writable folder;
// else $XDG_DATA_HOME/kestrova/Data/ (~/.local/share/kestrova/Data/). A folder that cannot be
// created is not reported: files inside it then fail where they are opened.
std::filesystem::path dataFolder(const FolderInputs& in);
std::filesystem::path dataFolder();

// The store folder inside the Data folder ("ms_5/"), created when missing.
std::filesystem::path storeFolder(const std::filesystem::path& dataFolder);

// The battery history: $XDG_STATE_HOME/kestrova/battery.sqlite (~/.local/state/kestrova/...).
// The folder is made by the history's writer.
std::filesystem::path batteryHistoryFile();

// What the program can make again from its other files (the checked skins):
// $XDG_CACHE_HOME/kestrova (~/.cache/kestrova); empty when neither is set. The folder is made by
// the cache's writer.
std::filesystem::path cacheFolder();

} // namespace kestrova
