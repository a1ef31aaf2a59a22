#pragma once
// The store files on the real file system: crash-safe writes and bounded reads.

#include "common/store_files.h"

namespace kestrova {

class PlatformStoreFiles final : public StoreFiles {
public:
    bool writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         std::string* error) const override;
    std::optional<std::vector<std::uint8_t>> readWhole(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                       std::string* error) const override;
    std::size_t removeLeftoverTemporaries(const std::filesystem::path& path) const override;
    std::optional<MovedAside> moveAside(const std::filesystem::path& path, std::string* error) const override;
    std::filesystem::path storeFolder(const std::filesystem::path& dataFolder) const override;
};

} // namespace kestrova
