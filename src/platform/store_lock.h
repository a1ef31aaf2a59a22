#pragma once
// The lock on the stores of one Data folder (ms_5/stores.lock). The running program holds it
// for its whole run; a writer of kestrova-ctl holds it around its read, change and write of a
// store. So two writers never interleave, and a writer knows when the program runs: the program
// would otherwise replace what the writer wrote at its next save.
//
// Two bytes of the file are locked with open-file-description locks, which the kernel drops with
// the descriptor (a crash leaves no stale lock): byte 0 is held by every writer, byte 1 by the
// program alone, so that a writer that finds byte 0 taken can tell the program from another
// writer. The lock also keeps a second program from running on the same stores.

#include <chrono>
#include <filesystem>
#include <string>

#include "common/clock.h"
#include "platform/unique_fd.h"

namespace kestrova {

inline constexpr char kStoreLockFileName[] = "stores.lock";

class StoreLock {
public:
    enum class Holder {
        Program, // the running program: holds the lock until it ends
        Writer,  // a short read, change and write of a store
    };
    enum class Result {
        Taken,
        ProgramRuns, // the program holds the stores (for a program: another one does)
        Busy,        // another writer still held them when the wait ended
        Failed,      // the lock file could not be used (error says why)
    };

    // storeFolder: the folder of the stores (the Data folder's ms_5/).
    explicit StoreLock(std::filesystem::path storeFolder);
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the lock, waiting up to `limit` (in pauses of `clock`) while another writer holds
    // it; a program that holds it is never waited for. Call once.
    Result take(Holder as, Clock& clock, std::chrono::milliseconds limit);
    // Lets go (the destructor does too).
    void release() { fd_.reset(); }

    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    bool open();
    // 0 when the byte was locked, else errno (EAGAIN or EACCES: someone holds it).
    int lockByte(off_t byte);
    bool byteHeldElsewhere(off_t byte);

    std::filesystem::path path_;
    UniqueFd fd_;
    std::string error_;
};

} // namespace kestrova
