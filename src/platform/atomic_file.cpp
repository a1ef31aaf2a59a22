#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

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

namespace {

// ".NAME.XXXXXX", as mkstemp fills it in.
bool isTemporaryOf(const std::string& candidate, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    if (candidate.size() != prefix.size() + 6 || candidate.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

std::size_t removeLeftoverTemporaries(const std::filesystem::path& path, std::filesystem::file_time_type before)
{
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string name = path.filename().string();
    std::size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || !isTemporaryOf(it->path().filename().string(), name))
            continue;
        const auto written = it->last_write_time(entryError);
        if (entryError || written >= before)
            continue;
        if (fs::remove(it->path(), entryError))
            ++removed;
    }
    return removed;
}

std::optional<std::filesystem::file_time_type> processStartTime()
{
    // Field 22 of /proc/self/stat: the start in clock ticks after boot; btime in /proc/stat: the
    // boot in seconds since the epoch.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line))
        return std::nullopt;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    // Fields after the command name start with the third (state).
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            startTicks = std::stoull(field);
            break;
        }
    }
    std::ifstream system("/proc/stat");
    long long bootSeconds = -1;
    for (std::string key; system >> key;) {
        if (key == "btime") {
            system >> bootSeconds;
            break;
        }
        std::getline(system, key);
    }
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (startTicks == 0 || bootSeconds < 0 || ticks <= 0)
        return std::nullopt;
    const auto sinceEpoch = std::chrono::seconds(bootSeconds) +
                            std::chrono::milliseconds(static_cast<long long>(startTicks * 1000 / static_cast<unsigned long long>(ticks)));
    const auto system_time = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
    // The start is known to the tick only; a second less keeps this process's own files safe.
    return std::chrono::file_clock::from_sys(system_time) - std::chrono::seconds(1);
}

std::size_t removeLeftoverTemporaries(const std::filesystem::path& path)
{
    const auto started = processStartTime();
    return started ? removeLeftoverTemporaries(path, *started) : 0;
}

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
