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

// The whole file, or nothing when it cannot be opened or read. Files larger than maxBytes are
// refused (error says so) so that a stray huge file cannot exhaust memory.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                       std::uintmax_t maxBytes, std::string* error = nullptr);

} // namespace kestrova
