/*
 * Judges a path by file-system queries alone, without opening anything, and returns the first
 * problem met as text that begins with the path. Later checks rely on the earlier ones, and an
 * empty string means none objected. The answer holds for the moment of the call.
 */
#include "service/caller_paths.h"

namespace kestrova::service {

namespace fs = std::filesystem;

namespace {

std::string named(const fs::path& path, const std::string& problem) { return path.string() + ": " + problem; }

} // namespace

std::string readablePathProblem(const fs::path& path, std::uintmax_t maxBytes)
{
    if (path.empty() || !path.is_absolute())
        return named(path, "not an absolute path");
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return named(path, "no such file");
    if (fs::is_directory(status))
        return named(path, "is a folder");
    if (!fs::is_regular_file(status))
        return named(path, "not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return named(path, ec.message());
    // The limit itself passes: with maxBytes 100, a file of 100 bytes is accepted and one of 101
    // is refused.
    if (size > maxBytes)
        return named(path, "too large (" + std::to_string(size) + " bytes)");
    return {};
}

std::string writablePathProblem(const fs::path& path)
{
    // A path that ends in a separator, such as /tmp/, has no filename and is refused here.
    if (path.empty() || !path.is_absolute() || !path.has_filename())
        return named(path, "not an absolute path to a file");
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return named(path, fs::is_directory(status) ? "is a folder" : "not a regular file");
    if (!fs::is_directory(path.parent_path(), ec))
        return named(path, "its folder does not exist");
    return {};
}

} // namespace kestrova::service
