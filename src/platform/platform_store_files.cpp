#include "platform/platform_store_files.h"

#include "platform/atomic_file.h"
#include "platform/program_folders.h"

namespace kestrova {

bool PlatformStoreFiles::writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                                         std::string* error) const
{
    return writeFileAtomically(path, data, error);
}

std::optional<std::vector<std::uint8_t>> PlatformStoreFiles::readWhole(const std::filesystem::path& path,
                                                                       std::uintmax_t maxBytes,
                                                                       std::string* error) const
{
    return readWholeFile(path, maxBytes, error);
}

std::size_t PlatformStoreFiles::removeLeftoverTemporaries(const std::filesystem::path& path) const
{
    return kestrova::removeLeftoverTemporaries(path);
}

std::optional<MovedAside> PlatformStoreFiles::moveAside(const std::filesystem::path& path, std::string* error) const
{
    return moveFileAside(path, kMaxUnusableCopies, error);
}

std::filesystem::path PlatformStoreFiles::storeFolder(const std::filesystem::path& dataFolder) const
{
    return kestrova::storeFolder(dataFolder);
}

} // namespace kestrova
