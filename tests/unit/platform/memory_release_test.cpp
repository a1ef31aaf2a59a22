// What the program gives back when its window goes: which mappings count as a file's clean pages,
// and, in this process, that letting them go frees their resident pages while every byte of
// every mapping reads as before.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_release.h"
#include "platform/unique_fd.h"
#include "support/file_text.h"

namespace kestrova {
namespace {

// One smaps entry as the kernel writes it: a clean, resident library text unless told otherwise.
struct Entry {
    const char* permissions = "r-xp";
    const char* inodeAndPath = "1311   /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2";
    int rss = 1200;
    int anonymous = 0;
    int swap = 0;
    int privateDirty = 0;
    int sharedDirty = 0;
    int locked = 0;
    const char* flags = "rd ex mr mw me sd";
};

std::string smapsOf(const Entry& e, const char* range)
{
    std::ostringstream text;
    text << range << ' ' << e.permissions << " 00012000 fe:01 " << e.inodeAndPath << '\n'
         << "Size:               2048 kB\nKernelPageSize:        4 kB\nMMUPageSize:           4 kB\n"
         << "Rss:            " << e.rss << " kB\nPss:                 600 kB\nShared_Clean:        600 kB\n"
         << "Shared_Dirty:   " << e.sharedDirty << " kB\nPrivate_Clean:       600 kB\n"
         << "Private_Dirty:  " << e.privateDirty << " kB\nReferenced:         1200 kB\n"
         << "Anonymous:      " << e.anonymous << " kB\nLazyFree:              0 kB\n"
         << "Swap:           " << e.swap << " kB\nSwapPss:               0 kB\n"
         << "Locked:         " << e.locked << " kB\nTHPeligible:    0\nVmFlags: " << e.flags << " \n";
    return text.str();
}

TEST(MemoryRelease, OnlyUnchangedPagesOfAFileAreTaken)
{
    struct Case {
        const char* what;
        Entry entry;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"a library's code", {}, true},
        {"a library's read-only data", {.permissions = "r--p"}, true},
        {"a font", {.permissions = "r--p", .inodeAndPath = "88 /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
         true},
        {"a library's data, writable", {.permissions = "rw-p", .anonymous = 8, .privateDirty = 8}, false},
        {"writable, nothing written yet", {.permissions = "rw-p"}, false},
        {"relocated, then made read-only", {.permissions = "r--p", .anonymous = 40, .privateDirty = 40}, false},
        {"a page swapped out", {.permissions = "r--p", .swap = 4}, false},
        {"shared with other processes", {.permissions = "r--s"}, false},
        {"a page written by a writer of the file", {.permissions = "r--p", .sharedDirty = 4}, false},
        {"locked", {.locked = 1200, .flags = "rd ex mr mw me lo sd"}, false},
        {"a device", {.permissions = "r--p", .inodeAndPath = "5 /dev/dri/renderD128", .flags = "rd mr io pf"}, false},
        {"anonymous memory", {.permissions = "r--p", .inodeAndPath = "0"}, false},
        {"the kernel's page for the clock", {.permissions = "r-xp", .inodeAndPath = "0   [vdso]"}, false},
        {"nothing resident", {.rss = 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MappedRange> taken = cleanFileMappings(smapsOf(c.entry, "7f0010000000-7f0010200000"));
        if (c.taken)
            EXPECT_EQ(taken, (std::vector{MappedRange{0x7f0010000000, 0x7f0010200000, 1200 * 1024}}));
        else
            EXPECT_TRUE(taken.empty());
    }

    // Among others, each entry is judged on its own lines; a cut-off last entry is not taken.
    const std::string text = smapsOf({}, "1000-3000") + smapsOf({.permissions = "rw-p"}, "3000-4000") +
                             smapsOf({.permissions = "r--p"}, "5000-6000");
    EXPECT_EQ(cleanFileMappings(text), (std::vector{MappedRange{0x1000, 0x3000, 1200 * 1024},
                                                    MappedRange{0x5000, 0x6000, 1200 * 1024}}));
    const std::string cut = smapsOf({}, "7000-8000");
    EXPECT_EQ(cleanFileMappings(text + cut.substr(0, cut.find("VmFlags"))).size(), 2u);
}

// The Rss of the mapping that starts at begin, as the kernel counts it.
std::optional<int> residentKb(const void* begin)
{
    std::ostringstream prefix;
    prefix << std::hex << reinterpret_cast<std::uintptr_t>(begin) << '-';
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.starts_with(prefix.str()))
            inside = true;
        else if (inside && line.starts_with("Rss:"))
            return std::stoi(line.substr(4));
    }
    return std::nullopt;
}

struct FileMapping {
    FileMapping(int fd, std::size_t size, int protection)
        : length(size), bytes(static_cast<char*>(::mmap(nullptr, size, protection, MAP_PRIVATE, fd, 0)))
    {
    }
    ~FileMapping() { ::munmap(bytes, length); }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    std::string text() const { return {bytes, length}; }
    std::size_t length;
    char* bytes;
};

TEST(MemoryRelease, CleanPagesOfAFileGoAndEveryByteStaysAsItWas)
{
    // The test's own program: a file on a disk (a file in memory, as on tmpfs, has no clean
    // pages), and a few pages of it.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe");
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = 64 * page;
    const std::string content = test::readFile(program).substr(0, length);
    ASSERT_EQ(content.size(), length);
    const UniqueFd fd(::open(program.c_str(), O_RDONLY));
    ASSERT_TRUE(fd);
    // Written back, as a library's file is: a page still to be written is not clean.
    ASSERT_EQ(::fsync(fd.get()), 0);

    // Read only: resident, then gone, then read back the same.
    const FileMapping reader(fd.get(), length, PROT_READ);
    // Private pages written in place, and written before being made read-only (as the loader does
    // with a library's relocated data): those are the process's own and must stay.
    const FileMapping writer(fd.get(), length, PROT_READ | PROT_WRITE);
    const FileMapping relocated(fd.get(), length, PROT_READ | PROT_WRITE);
    ASSERT_NE(reader.bytes, MAP_FAILED);
    ASSERT_NE(writer.bytes, MAP_FAILED);
    ASSERT_NE(relocated.bytes, MAP_FAILED);
    ASSERT_EQ(reader.text(), content);
    std::string written = content;
    for (std::size_t i = 0; i < length; i += 3 * page)
        written[i] = writer.bytes[i] = relocated.bytes[i] = static_cast<char>(~content[i]);
    ASSERT_EQ(::mprotect(relocated.bytes, length, PROT_READ), 0);
    ASSERT_EQ(writer.text(), written);
    const std::optional<int> before = residentKb(reader.bytes);
    ASSERT_TRUE(before && static_cast<std::size_t>(*before) * 1024 >= length) << "the test's file is resident";
    std::vector<char> anonymous(1 << 20, 'x');

    const MemoryReleased released = releaseUnusedMemory();
    EXPECT_EQ(residentKb(reader.bytes), 0);
    EXPECT_GE(released.fileBytes, static_cast<std::size_t>(*before) * 1024);
    EXPECT_GT(residentKb(writer.bytes).value_or(0), 0);
    EXPECT_GT(residentKb(relocated.bytes).value_or(0), 0);

    EXPECT_EQ(reader.text(), content);
    EXPECT_EQ(writer.text(), written);
    EXPECT_EQ(relocated.text(), written);
    EXPECT_TRUE(std::all_of(anonymous.begin(), anonymous.end(), [](char c) { return c == 'x'; }));
}

} // namespace
} // namespace kestrova
