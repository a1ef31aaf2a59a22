/*
 * Settles who may write to a store folder by locking two single bytes of one lock file. The
 * program holds one byte to show that it runs, and whoever writes holds the other. take opens the
 * file, claims the bytes in that order and polls for the writer byte until the limit. The locks
 * belong to the open file, so dropping fd_ gives them up.
 */
#include "platform/store_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace kestrova {

namespace {

constexpr off_t kWriterByte = 0;
constexpr off_t kProgramByte = 1;
constexpr std::chrono::milliseconds kRetryPause{20};

struct flock byteRange(short type, off_t byte)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    // A length of 0 would reach to the end of the file and cover both bytes.
    range.l_len = 1;
    return range;
}

} // namespace

StoreLock::StoreLock(std::filesystem::path storeFolder) : path_(std::move(storeFolder) / kStoreLockFileName) {}

bool StoreLock::open()
{
    // Not through a link, and never a pipe or a device in the file's place.
    fd_.reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat info {};
    if (!fd_ || ::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error_ = "cannot use the lock file " + path_.string() + ": " +
                 (fd_ ? std::string("it is not a regular file") : std::string(std::strerror(errno)));
        fd_.reset();
        return false;
    }
    return true;
}

int StoreLock::lockByte(off_t byte)
{
    struct flock range = byteRange(F_WRLCK, byte);
    return ::fcntl(fd_.get(), F_OFD_SETLK, &range) == 0 ? 0 : errno;
}

bool StoreLock::byteHeldElsewhere(off_t byte)
{
    // Asks whether the lock could be placed without placing it; locks held through this same open
    // file do not count.
    struct flock range = byteRange(F_WRLCK, byte);
    return ::fcntl(fd_.get(), F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

StoreLock::Result StoreLock::take(Holder as, Clock& clock, std::chrono::milliseconds limit)
{
    if (!open())
        return Result::Failed;
    const auto failed = [this](int code) {
        error_ = "cannot lock " + path_.string() + ": " + std::strerror(code);
        fd_.reset();
        return Result::Failed;
    };
    const auto held = [](int code) { return code == EAGAIN || code == EACCES; };
    if (as == Holder::Program) {
        // A second program gives up at once, as the first may hold this byte for its whole run.
        if (const int code = lockByte(kProgramByte); code != 0) {
            fd_.reset();
            return held(code) ? Result::ProgramRuns : failed(code);
        }
    }
    // With a limit of 100 ms, tries fall at about 0, 20, 40, 60, 80 and 100 ms; a limit of 0 still
    // gives one try.
    const Milliseconds until = clock.now() + limit;
    for (;;) {
        const int code = lockByte(kWriterByte);
        if (code == 0)
            break;
        if (!held(code))
            return failed(code);
        if (as == Holder::Writer && byteHeldElsewhere(kProgramByte)) {
            fd_.reset();
            return Result::ProgramRuns;
        }
        if (clock.now() >= until) {
            // A program keeps its own byte: writers still see it run and stay away.
            if (as == Holder::Writer)
                fd_.reset();
            return Result::Busy;
        }
        clock.sleepFor(kRetryPause);
    }
    // A program may have started while this writer waited for the writer byte.
    if (as == Holder::Writer && byteHeldElsewhere(kProgramByte)) {
        fd_.reset();
        return Result::ProgramRuns;
    }
    return Result::Taken;
}

} // namespace kestrova
