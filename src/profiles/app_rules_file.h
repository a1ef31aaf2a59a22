#pragma once
// The application rules' own file in the store folder (ms_5/app_rules.txt), UTF-8 text:
//
//   kestrova-app-rules 1
//   default<TAB>keep                  or   default<TAB>profile<TAB>NAME[<TAB>broken]
//   rule<TAB>APP<TAB>PROGRAM<TAB>TITLE<TAB>PROFILE<TAB>ok|broken
//   end<TAB>COUNT
//
// Tabs, line ends and backslashes inside a field are written \t, \n and \\. Lines of kinds this
// program does not know and fields past the known ones are skipped, so that a newer file still
// loads. A file that cannot be read whole (no header, a rule it cannot read, no end line or a count
// that disagrees, more rules than the program keeps) is moved aside rather than overwritten; the
// rules read before the fault are kept and saved in its place.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/store_files.h"
#include "profiles/app_rules.h"

namespace kestrova {

inline constexpr std::uintmax_t kMaxAppRulesFileSize = 4u << 20;

struct ParsedAppRules {
    AppRules rules;
    // Why the file cannot be taken whole; empty when it can.
    std::string problem;
    std::size_t skippedLines = 0;
};

std::string appRulesText(const AppRules& rules);
ParsedAppRules parseAppRules(std::string_view text);

struct AppRulesLoad {
    AppRules rules;
    bool fromFile = false;
    // Why the file was not taken whole (and whether what was kept could be saved).
    std::string error;
    // Where the file that could not be taken whole went.
    std::filesystem::path movedAside;
    std::size_t skippedLines = 0;
    // The broken file could not be moved aside: saving would overwrite it, so changes are not saved.
    bool mustNotSave = false;
};

class AppRulesFile {
public:
    // files must outlive this.
    AppRulesFile(const StoreFiles& files, std::filesystem::path path) : files_(&files), path_(std::move(path)) {}
    // The file's place under a Data folder; creates the store folder when missing.
    static std::filesystem::path filePathIn(const StoreFiles& files, const std::filesystem::path& dataFolder);
    const std::filesystem::path& path() const { return path_; }

    // No file: no rules and the default keeps the current profile, nothing written.
    AppRulesLoad load() const;
    // Atomic: on failure the old file stays and error says why.
    bool save(const AppRules& rules, std::string* error = nullptr) const;

private:
    const StoreFiles* files_;
    std::filesystem::path path_;
};

} // namespace kestrova
