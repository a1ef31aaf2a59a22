/*
 * Decides whether a command may write, either to the program's stores or to a file named with -o.
 * The lock attempt ends in no value or in an exit code whose reason is already printed. The file
 * check only returns its reason, so printing it and choosing the exit code stay with the caller.
 */
#include "cli/store_writing.h"

#include <ostream>

#include "cli/commands.h"
#include "macros/macro_list.h"
#include "platform/platform_store_files.h"
#include "platform/program_folders.h"
#include "profiles/profile_store.h"

namespace kestrova::cli {

namespace fs = std::filesystem;

namespace {

// The usage text tells users of this wait as 5 seconds, so change both together.
constexpr std::chrono::milliseconds kWriterWait{5000};

} // namespace

std::optional<int> holdStoresForWriting(StoreLock& lock, std::ostream& err)
{
    SteadyClock clock;
    switch (lock.take(StoreLock::Holder::Writer, clock, kWriterWait)) {
    case StoreLock::Result::Taken:
        return std::nullopt;
    case StoreLock::Result::ProgramRuns:
        err << "kestrova-ctl: the program is running; it owns the macros while it runs and would replace "
               "what this command wrote. Run this without --direct (it then goes through the program over the "
               "session bus), use its macro editor, or end the program and run this again.\n";
        return kExitProgramRuns;
    case StoreLock::Result::Busy:
        err << "kestrova-ctl: another kestrova-ctl is still changing the macros; try again\n";
        return kExitStoresBusy;
    case StoreLock::Result::Failed:
        break;
    }
    // Only Failed gets here; the other results return inside the switch.
    err << "kestrova-ctl: " << lock.error() << "\n";
    return kExitFailure;
}

std::optional<std::string> outputFileProblem(const std::string& path)
{
    if (path.empty())
        return std::string("-o needs a file name");
    std::error_code ec;
    // With ec a failed lookup does not throw.
    if (!fs::exists(path, ec))
        return std::nullopt;
    const PlatformStoreFiles files;
    const fs::path data = dataFolder();
    // The settings file's name is the shell's; the tool names it here only to keep off it.
    for (const fs::path& own : {ProfileStore::filePathIn(files, data), MacroList::filePathIn(files, data),
                                data / "CONFIG.ini"}) {
        // Compares the files themselves, not the spelling of their paths, so a relative path or a
        // link to a store is recognised too.
        if (fs::equivalent(path, own, ec))
            return path + " is one of the program's own files (" + own.string() + "); write to another file";
    }
    return std::nullopt;
}

} // namespace kestrova::cli
