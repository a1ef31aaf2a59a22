#pragma once
// The stores' file access over the real file system, for tests that work in a temporary folder.

#include <atomic>
#include <string>

#include "platform/platform_store_files.h"

namespace kestrova::test {

inline const StoreFiles& diskFiles()
{
    static const PlatformStoreFiles files; // holds nothing: one for every test
    return files;
}

// The real files, except that while `failing` is set every write fails with `reason`, as a full
// disk would, and the old file stays.
class FailingWrites final : public StoreFiles {
public:
    explicit FailingWrites(std::string reason) : reason_(std::move(reason)) {}
    std::atomic<bool> failing{false};

    bool writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         std::string* error) const override
    {
        if (!failing)
            return diskFiles().writeAtomically(path, data, error);
        if (error)
            *error = path.string() + ": " + reason_;
        return false;
    }
    std::optional<std::vector<std::uint8_t>> readWhole(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                       std::string* error) const override
    {
        return diskFiles().readWhole(path, maxBytes, error);
    }
    std::size_t removeLeftoverTemporaries(const std::filesystem::path& path) const override
    {
        return diskFiles().removeLeftoverTemporaries(path);
    }
    std::optional<MovedAside> moveAside(const std::filesystem::path& path, std::string* error) const override
    {
        return diskFiles().moveAside(path, error);
    }
    std::filesystem::path storeFolder(const std::filesystem::path& dataFolder) const override
    {
        return diskFiles().storeFolder(dataFolder);
    }

private:
    std::string reason_;
};

} // namespace kestrova::test
