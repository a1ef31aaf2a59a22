/*
 * Reads and writes a single profile record as a file, and takes a file only when its length is
 * exactly profile_layout::kSize. The overload that returns an optional relies on the one that
 * fills a caller's record. Only the length is tested here, not the values inside the record.
 */
#include "profiles/profile_file.h"

namespace kestrova {

namespace {

std::string wrongSize(const std::filesystem::path& path, std::uintmax_t size)
{
    return path.string() + " is not a profile file: it holds " + std::to_string(size) +
           " bytes, a profile holds " + std::to_string(profile_layout::kSize);
}

} // namespace

bool readProfileFile(const StoreFiles& files, const std::filesystem::path& path, ProfileConfig& into, std::string* error)
{
    // Checked before reading so that a large file is refused by its size, not read in.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be had, the code goes on to the read, which then gives the reason for a
    // failure.
    if (!ec && size != profile_layout::kSize) {
        if (error)
            *error = wrongSize(path, size);
        return false;
    }
    const auto bytes = files.readWhole(path, profile_layout::kSize, error);
    if (!bytes)
        return false;
    // Tested again on the bytes really read, since the size query may have failed or the file may
    // have changed in between.
    if (bytes->size() != profile_layout::kSize) {
        if (error)
            *error = wrongSize(path, bytes->size());
        return false;
    }
    readProfileConfig(*bytes, into);
    return true;
}

std::optional<ProfileConfig> readProfileFile(const StoreFiles& files, const std::filesystem::path& path, std::string* error)
{
    // Constructed inside the optional, so the other overload fills it directly; on failure it is
    // emptied again.
    std::optional<ProfileConfig> record(std::in_place);
    if (!readProfileFile(files, path, *record, error))
        record.reset();
    return record;
}

bool writeProfileFile(const StoreFiles& files, const std::filesystem::path& path, const ProfileConfig& config, std::string* error)
{
    return files.writeAtomically(path, profileImage(config), error);
}

} // namespace kestrova
