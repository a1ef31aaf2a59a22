#include "platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

#include "platform/text_fields.h"
#include "platform/unique_fd.h"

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

// The text of a file of /proc (whose size shows as 0), or nothing when it cannot be read.
std::optional<std::string> procText(const char* path)
{
    const auto bytes = readWholeFile(path, std::uintmax_t{1} << 20);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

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
    // boot in seconds since the epoch. Read without iostreams: their locale set-up alone keeps
    // some 600 KB of the C++ library resident in a program that has no other use for them.
    const std::optional<std::string> stat = procText("/proc/self/stat");
    const std::size_t close = stat ? stat->rfind(')') : std::string::npos;
    if (close == std::string::npos)
        return std::nullopt;
    // Fields after the command name start with the third (state).
    std::string_view fields = std::string_view(*stat).substr(close + 1);
    unsigned long long startTicks = 0;
    for (int index = 3; index <= 22; ++index) {
        const std::string_view field = nextField(fields, ' ');
        if (field.empty())
            return std::nullopt;
        if (index == 22)
            startTicks = fieldNumber<unsigned long long>(field).value_or(0);
    }
    const std::optional<std::string> system = procText("/proc/stat");
    long long bootSeconds = -1;
    for (std::string_view lines = system ? std::string_view(*system) : std::string_view(); !lines.empty();) {
        std::string_view line = nextField(lines, '\n');
        if (nextField(line, ' ') == "btime") {
            bootSeconds = fieldNumber<long long>(nextField(line, ' ')).value_or(-1);
            break;
        }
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

std::optional<MovedAside> moveFileAside(const std::filesystem::path& path, std::size_t maxCopies, std::string* error)
{
    namespace fs = std::filesystem;
    MovedAside moved;
    std::optional<fs::file_time_type> oldestTime;
    for (std::size_t n = 0; n < maxCopies; ++n) {
        fs::path name = path;
        name += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0) {
            moved.copy = name;
            moved.removedCopy.clear();
            break;
        }
        std::error_code ec;
        const fs::file_time_type written = fs::last_write_time(name, ec);
        if (!ec && (!oldestTime || written < *oldestTime)) {
            oldestTime = written;
            moved.copy = name;
            moved.removedCopy = name;
        }
    }
    if (moved.copy.empty()) {
        setError(error, "cannot move " + path.string() + " aside: no name is free");
        return std::nullopt;
    }
    std::error_code ec;
    if (!moved.removedCopy.empty())
        fs::remove_all(moved.removedCopy, ec);
    fs::rename(path, moved.copy, ec);
    if (ec) {
        setError(error, "cannot move " + path.string() + " aside: " + ec.message());
        return std::nullopt;
    }
    return moved;
}

namespace {

// Links are followed at most this deep, as the kernel does.
constexpr int kMaxLinkDepth = 40;

// The file a write of `path` replaces: `path` itself, or what its chain of symbolic links ends
// at, so that a linked store stays a link. Nothing (error says why) when that is there and is not
// a regular file: a device, a pipe, a socket or a folder is never replaced.
std::optional<std::filesystem::path> writeTarget(const std::filesystem::path& path, std::string* error)
{
    std::filesystem::path target = path;
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno == ENOENT)
                return target;
            setError(error, "cannot write " + path.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (S_ISREG(info.st_mode))
            return target;
        if (!S_ISLNK(info.st_mode)) {
            setError(error, "not writing " + path.string() + ": it is not a regular file");
            return std::nullopt;
        }
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(target, ec);
        if (ec) {
            setError(error, "cannot write " + path.string() + ": " + ec.message());
            return std::nullopt;
        }
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    setError(error, "cannot write " + path.string() + ": too many levels of symbolic links");
    return std::nullopt;
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data, std::string* error)
{
    const std::optional<std::filesystem::path> target = writeTarget(path, error);
    if (!target)
        return false;
    // What an interrupted write of this file left before this process started goes first.
    removeLeftoverTemporaries(*target);
    const std::filesystem::path folder =
        target->has_parent_path() ? target->parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + target->filename().string() + ".XXXXXX")).string();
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
    const mode_t mode = ::stat(target->c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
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
    if (::rename(temp.path.c_str(), target->c_str()) != 0) {
        setError(error, "cannot replace " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    temp.keep = true;
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                       std::string* error)
{
    // Only a regular file is opened, and without blocking: a pipe or a device in a file's place
    // would hang the reader or never end.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        setError(error, S_ISDIR(info.st_mode) ? path.string() + " is a folder, not a file"
                                              : path.string() + " is not a regular file");
        return std::nullopt;
    }
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        setError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // What was opened may not be what was looked at.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        setError(error, path.string() + " is not a regular file");
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        setError(error, path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return tooLarge();
    // Read straight into the result, a byte beyond the size first seen so that the end shows
    // as a read of nothing: a buffer on the stack would stay resident after the start.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(bytes.size() * 2, maxBytes + 1)));
        const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, "cannot read " + path.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += static_cast<std::size_t>(n);
        // The file may grow while it is read.
        if (filled > maxBytes)
            return tooLarge();
    }
}

} // namespace kestrova
