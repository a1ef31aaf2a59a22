#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace kestrova {

namespace {

void setError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Closes a descriptor when it goes; the temporary file is removed unless it was renamed.
struct TempFile {
    int fd = -1;
    std::string path;
    bool keep = false;
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!keep && !path.empty())
            ::unlink(path.c_str());
    }
};

} // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data, std::string* error)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    TempFile temp;
    temp.fd = ::mkstemp(pattern.data());
    if (temp.fd < 0) {
        setError(error, "cannot create a file in " + folder.string() + ": " + std::strerror(errno));
        return false;
    }
    temp.path = pattern;

    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(temp.fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            setError(error, "cannot write " + path.string() + ": " + std::strerror(errno));
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // An existing file keeps its mode; a new one gets the usual mode of user files instead of
    // mkstemp's 0600.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(temp.fd, mode);
    if (::fsync(temp.fd) != 0) {
        setError(error, "cannot write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    if (::close(temp.fd) != 0) {
        temp.fd = -1;
        setError(error, "cannot write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    temp.fd = -1;
    if (::rename(temp.path.c_str(), path.c_str()) != 0) {
        setError(error, "cannot replace " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    temp.keep = true;
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                       std::string* error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        setError(error, path.string() + " is a folder, not a file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto n = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + n > maxBytes) {
            setError(error, path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    if (in.bad()) {
        setError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return bytes;
}

} // namespace kestrova
