#pragma once
// Whole-file reads and crash-safe whole-file writes for the stores and exported files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/store_files.h"

namespace kestrova {

// Writes to a temporary file in the same folder, flushes it to disk and renames it over the
// target, so the target is either the old file or the new one, never a torn mix. On failure the
// old file stays and error (when given) says why. A symbolic link is written through (the file
// it leads to is replaced, the link stays); a target that is there and is not a regular file (a
// device, a pipe, a socket, a folder) is refused and left alone. What interrupted writes of the
// same file left before this process started is removed first.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         std::string* error = nullptr);

// Removes the temporary files that interrupted writes of `path` left in its folder (their names
// follow the pattern writeFileAtomically uses), when they were last written before `before`: a
// temporary of a write in progress is never touched. Returns how many went.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& path, std::filesystem::file_time_type before);

// Renames path to the first free name of NAME.bad, NAME.bad.1, ..., NAME.bad.(maxCopies - 1);
// when none is free, the copy written longest ago is removed and its name taken. Nothing when
// the file cannot be moved (error says why).
std::optional<MovedAside> moveFileAside(const std::filesystem::path& path, std::size_t maxCopies,
                                        std::string* error = nullptr);

// When this process started, in file-time terms; nothing when it cannot be told.
std::optional<std::filesystem::file_time_type> processStartTime();

// Removes what interrupted writes of `path` left before this process started.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& path);

// The whole file, or nothing when it cannot be opened or read. Only a regular file is read (a
// pipe, a device or a socket in its place is refused without waiting for it), and one larger
// than maxBytes is refused before it is read, so that a stray huge file cannot exhaust memory.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes, std::string* error = nullptr);

} // namespace kestrova
