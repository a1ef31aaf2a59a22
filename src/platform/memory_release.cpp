#include "platform/memory_release.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/text_fields.h"

namespace kestrova {
namespace {

// One mapping as its smaps entry describes it, with only what the choice reads.
struct Mapping {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    std::string_view permissions;
    std::string_view inode;
    std::string_view path;
    std::size_t residentKb = 0;
    // Anonymous, Swap, Private_Dirty, Shared_Dirty and Locked added up: all zero when clean.
    std::size_t ownOrPinnedKb = 0;
    bool deviceOrLocked = false;
    bool complete = false; // its VmFlags line was read, the entry's last

    bool clean() const
    {
        return complete && permissions.size() == 4 && permissions[1] != 'w' && permissions[3] == 'p' &&
               inode != "0" && path.starts_with('/') && !path.starts_with("/dev/") && residentKb > 0 &&
               ownOrPinnedKb == 0 && !deviceOrLocked;
    }
};

// "55d0c0a00000-55d0c0a21000 r--p 00000000 fe:01 1234   /usr/bin/x": the entry's first line.
std::optional<Mapping> mappingHeader(std::string_view line)
{
    std::string_view rest = line;
    const std::string_view range = nextField(rest);
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto begin = fieldNumber<std::uintptr_t>(range.substr(0, dash), 16);
    const auto end = fieldNumber<std::uintptr_t>(range.substr(dash + 1), 16);
    if (!begin || !end || *end <= *begin)
        return std::nullopt;
    Mapping mapping;
    mapping.begin = *begin;
    mapping.end = *end;
    mapping.permissions = nextField(rest);
    nextField(rest); // offset
    nextField(rest); // device
    mapping.inode = nextField(rest);
    const std::size_t path = rest.find_first_not_of(' ');
    mapping.path = path == std::string_view::npos ? std::string_view{} : rest.substr(path);
    return mapping;
}

bool hasFlag(std::string_view flags, std::string_view flag)
{
    for (std::string_view word = nextField(flags); !word.empty(); word = nextField(flags))
        if (word == flag)
            return true;
    return false;
}

void readField(Mapping& mapping, std::string_view line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    const std::string_view name = line.substr(0, colon);
    std::string_view rest = line.substr(colon + 1);
    if (name == "VmFlags") {
        // Locked pages stay by definition; I/O and raw page mappings are devices, not files.
        mapping.deviceOrLocked = hasFlag(rest, "lo") || hasFlag(rest, "io") || hasFlag(rest, "pf");
        mapping.complete = true;
        return;
    }
    const bool resident = name == "Rss";
    const bool own = name == "Anonymous" || name == "Swap" || name == "Private_Dirty" || name == "Shared_Dirty" ||
                     name == "Locked";
    if (!resident && !own)
        return;
    const std::optional<std::size_t> kb = fieldNumber<std::size_t>(nextField(rest), 10);
    if (!kb) {
        // Unreadable: never taken for clean.
        mapping.ownOrPinnedKb += 1;
        return;
    }
    (resident ? mapping.residentKb : mapping.ownOrPinnedKb) += *kb;
}

} // namespace

std::vector<MappedRange> cleanFileMappings(std::string_view smaps)
{
    std::vector<MappedRange> ranges;
    std::optional<Mapping> current;
    const auto finish = [&] {
        if (current && current->clean())
            ranges.push_back({current->begin, current->end, current->residentKb * 1024});
        current.reset();
    };
    while (!smaps.empty()) {
        const std::size_t newline = smaps.find('\n');
        const std::string_view line = smaps.substr(0, newline);
        smaps.remove_prefix(newline == std::string_view::npos ? smaps.size() : newline + 1);
        if (std::optional<Mapping> header = mappingHeader(line)) {
            finish();
            current = header;
        } else if (current) {
            readField(*current, line);
        }
    }
    finish();
    return ranges;
}

MemoryReleased releaseUnusedMemory()
{
    MemoryReleased released;
    {
        std::ifstream file("/proc/self/smaps");
        const std::string smaps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        for (const MappedRange& range : cleanFileMappings(smaps)) {
            // Only the page-table entries go: each page was the file's own, so the next touch
            // maps the same page again from the page cache. A kernel or mapping that refuses is
            // no fault.
            if (::madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_DONTNEED) != 0)
                continue;
            ++released.fileMappings;
            released.fileBytes += range.residentBytes;
        }
    }
    // Last, so that the text just read goes back too.
    ::malloc_trim(0);
    return released;
}

} // namespace kestrova
