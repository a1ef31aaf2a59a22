#pragma once
// A .macro file: exactly the 3,096-byte image of one macro, as in macro.data, with no header.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/store_files.h"
#include "protocol/macro_record.h"

namespace kestrova {

inline constexpr std::string_view kMacroFileExtension = "macro";

// The macro in the file, its actionCount clamped to 190. A file of any other length than 3,096
// bytes is not a macro file and is refused, as is a file that cannot be read; error says why.
std::optional<MacroRecord> readMacroFile(const StoreFiles& files, const std::filesystem::path& path, std::string* error = nullptr);

// As readMacroFile, for a macro to add to the user's: one whose name shows nothing (empty,
// blanks, noncharacters such as U+FFFF) is refused as well.
std::optional<MacroRecord> readMacroFileToImport(const StoreFiles& files, const std::filesystem::path& path,
                                                 std::string* error = nullptr);

// Writes the macro's image atomically; on failure an old file stays and error says why.
bool writeMacroFile(const StoreFiles& files, const std::filesystem::path& path, const MacroRecord& record, std::string* error = nullptr);

} // namespace kestrova
