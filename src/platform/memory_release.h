#pragma once
// Gives back the memory a process holds only because it once used it: the allocator's free
// pages (every arena, the worker threads' too) and the resident pages of files it maps but whose
// content it never changed (the code and read-only data of the libraries and the fonts a window
// ran through). A file's clean page is only dropped from the process's page tables, as the
// kernel's reclaim would drop it: the page cache keeps it, and the next use maps it again from
// there. Meant for the moment a large part of the program goes (its window), not for a timer.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrova {

struct MappedRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    std::size_t residentBytes = 0;

    bool operator==(const MappedRange&) const = default;
};

// The mappings, in the text of /proc/PID/smaps, whose resident pages are all unchanged pages of
// a file: mapped private and not writable, with no page of the process's own (none written,
// none swapped out), not locked, not a device, and with something resident. Dropping their pages
// loses nothing: each maps again, the same, from the file.
std::vector<MappedRange> cleanFileMappings(std::string_view smaps);

struct MemoryReleased {
    std::size_t fileMappings = 0;
    std::size_t fileBytes = 0; // resident before, in the mappings let go
};

// The allocator's free memory goes back to the system, then the resident pages of the process's
// clean file mappings (cleanFileMappings() of /proc/self/smaps). A kernel without the means, or
// a mapping the kernel refuses, gives back less; nothing else happens then.
MemoryReleased releaseUnusedMemory();

} // namespace kestrova
