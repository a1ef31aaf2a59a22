#pragma once
// How the stores (profiles, macros and their exported files) reach the disk. The platform
// layer implements it over the real file system; tests may give one that fails on purpose.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

inline constexpr std::size_t kMaxUnusableCopies = 10;

// Where an unusable store file went.
struct MovedAside {
    std::filesystem::path copy;
    std::filesystem::path removedCopy; // an oldest copy that made room; empty when none went
};

class StoreFiles {
public:
    virtual ~StoreFiles() = default;

    // The target is afterwards either the old file or the new one, never a torn mix. On failure
    // the old file stays and error (when given) says why.
    virtual bool writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                                 std::string* error) const = 0;

    // The whole file, or nothing (error says why) when it cannot be read or is larger than maxBytes.
    virtual std::optional<std::vector<std::uint8_t>> readWhole(const std::filesystem::path& path,
                                                               std::uintmax_t maxBytes,
                                                               std::string* error) const = 0;

    // Removes the temporary files that interrupted writes of `path` left beside it before this
    // program started (never one of a write in progress). Returns how many went.
    virtual std::size_t removeLeftoverTemporaries(const std::filesystem::path& path) const = 0;

    // Moves a store file that could not be used out of the way, so that what it held can still
    // be recovered: to the first free name of NAME.bad, NAME.bad.1, ... (kMaxUnusableCopies in
    // all), so that no earlier copy is overwritten; when every name is taken, the oldest copy
    // goes to make room, and removedCopy says which. Nothing when it cannot be moved (error
    // says why).
    virtual std::optional<MovedAside> moveAside(const std::filesystem::path& path, std::string* error) const = 0;

    // The folder the stores live in inside a Data folder, created when missing, with a trailing
    // separator.
    virtual std::filesystem::path storeFolder(const std::filesystem::path& dataFolder) const = 0;
};

} // namespace kestrova
