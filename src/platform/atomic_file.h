#pragma once
// Whole-file reads and crash-safe whole-file writes for the stores and exported files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

// Writes to a temporary file in the same folder, flushes it to disk and renames it over the
// target, so the target is either the old file or the new one, never a torn mix. On failure the
// old file stays and error (when given) says why.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         std::string* error = nullptr);

// Removes the temporary files that interrupted writes of `path` left in its folder (their names
// follow the pattern writeFileAtomically uses), when they were last written before `before`: a
// temporary of a write in progress is never touched. Returns how many went.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& path, std::filesystem::file_time_type before);

// When this process started, in file-time terms; nothing when it cannot be told.
std::optional<std::filesystem::file_time_type> processStartTime();

// Removes what interrupted writes of `path` left before this process started.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& path);

// The whole file, or nothing when it cannot be opened or read. Files larger than maxBytes are
// refused (error says so) so that a stray huge file cannot exhaust memory.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes, std::string* error = nullptr);

} // namespace kestrova
