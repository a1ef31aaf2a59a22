#pragma once
// Exported profile files (.pro): one record image of 101,540 bytes, nothing else.

#include <filesystem>
#include <optional>
#include <string>

#include "common/store_files.h"
#include "protocol/profile_config.h"

namespace kestrova {

// The record in path. A file that is missing, unreadable or not exactly one record long is
// refused; error (when given) then says why.
std::optional<ProfileConfig> readProfileFile(const StoreFiles& files, const std::filesystem::path& path, std::string* error = nullptr);
// The same into a record the caller keeps (a record is 100 KB: no copy on the stack); false,
// and into unspecified, when the file cannot be used.
bool readProfileFile(const StoreFiles& files, const std::filesystem::path& path, ProfileConfig& into,
                     std::string* error = nullptr);

// Replaces path with the record's image atomically: on failure the old file stays, error says why.
bool writeProfileFile(const StoreFiles& files, const std::filesystem::path& path, const ProfileConfig& config, std::string* error = nullptr);

} // namespace kestrova
