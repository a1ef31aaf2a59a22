// The stores' files on a hostile disk: pipes, devices, sockets, links and huge sparse files
// where a store or a written file should be, earlier copies of unusable stores, temporaries that
// interrupted writes left, and two processes after the same stores.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "platform/atomic_file.h"
#include "platform/store_lock.h"
#include "platform/unique_fd.h"
#include "sim/virtual_clock.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sparse file of `size` bytes: big on paper, nothing on the disk.
void makeSparse(const fs::path& path, std::uintmax_t size)
{
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    ASSERT_TRUE(fd);
    ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(size)), 0);
}

// A bound socket file, kept while the object lives.
struct SocketFile {
    explicit SocketFile(const fs::path& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    UniqueFd fd{::socket(AF_UNIX, SOCK_STREAM, 0)};
};

// A character device like /dev/full (1, 7), made in the fixture so that no real device is at
// risk; false where this user may not make device nodes.
bool makeFullDevice(const fs::path& path) { return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0; }

fs::file_type typeOf(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type();
}

struct StoreFilesTest : ::testing::Test {
    test::TempDir dir;
};

TEST_F(StoreFilesTest, OnlyRegularFilesAreReadAndNeverPastTheLimit)
{
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "zeros");
    makeSparse(dir / "sparse", 4ull << 30);
    const SocketFile socket(dir / "socket");
    writeText(dir / "small", "abc");
    fs::create_symlink("small", dir / "link");

    struct Case {
        const char* name;
        bool read;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"pipe", false, "is not a regular file"},     // would wait for a writer for ever
        {"zeros", false, "is not a regular file"},    // would never end
        {"socket", false, "is not a regular file"},
        {"folder", false, "is a folder"},
        {"sparse", false, "is larger than 1048576 bytes"}, // refused before a byte is read
        {"missing", false, "cannot open"},
        {"small", true, ""},
        {"link", true, ""}, // a link to a regular file is that file
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Bytes> bytes = readWholeFile(dir / c.name, 1 << 20, &error);
        EXPECT_EQ(bytes.has_value(), c.read) << c.name;
        if (c.read)
            EXPECT_EQ(*bytes, (Bytes{'a', 'b', 'c'})) << c.name;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(StoreFilesTest, AWriteReplacesOnlyARegularFileOrANewPathAndWritesThroughLinks)
{
    const Bytes data{'n', 'e', 'w'};
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    const SocketFile socket(dir / "socket");
    const bool device = makeFullDevice(dir / "full");
    fs::create_directory(dir / "elsewhere");
    writeText(dir / "elsewhere" / "pro.data", "old");
    fs::create_symlink(dir / "elsewhere" / "pro.data", dir / "absolute-link");
    fs::create_symlink("elsewhere/pro.data", dir / "relative-link");
    fs::create_symlink("relative-link", dir / "link-to-link");
    fs::create_symlink("elsewhere/not-yet", dir / "dangling-link");
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");

    struct Case {
        const char* name;
        bool written;
        fs::file_type after; // what the path is afterwards
        const char* holds;   // where the new bytes went, when written
    };
    std::vector<Case> cases = {
        {"pipe", false, fs::file_type::fifo, nullptr},
        {"folder", false, fs::file_type::directory, nullptr},
        {"socket", false, fs::file_type::socket, nullptr},
        {"loop-a", false, fs::file_type::symlink, nullptr},
        {"new-file", true, fs::file_type::regular, "new-file"},
        {"absolute-link", true, fs::file_type::symlink, "elsewhere/pro.data"},
        {"relative-link", true, fs::file_type::symlink, "elsewhere/pro.data"},
        {"link-to-link", true, fs::file_type::symlink, "elsewhere/pro.data"},
        {"dangling-link", true, fs::file_type::symlink, "elsewhere/not-yet"},
    };
    if (device)
        cases.push_back({"full", false, fs::file_type::character, nullptr});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(writeFileAtomically(dir / c.name, data, &error), c.written) << c.name << ": " << error;
        EXPECT_EQ(typeOf(dir / c.name), c.after) << c.name;
        if (c.holds)
            EXPECT_EQ(readText(dir / c.holds), "new") << c.name;
        else
            EXPECT_NE(error, "") << c.name;
    }
    // Nothing half-written is left beside any of them.
    for (const fs::path& folder : {dir.path(), dir / "elsewhere"})
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    if (!device)
        GTEST_SKIP() << "no device node could be made here; the other targets were checked";
}

TEST_F(StoreFilesTest, AWriteRemovesWhatEarlierInterruptedWritesOfTheSameFileLeft)
{
    const fs::path file = dir / "CONFIG.ini";
    const fs::path old1 = dir / ".CONFIG.ini.a1B2c3";
    const fs::path old2 = dir / ".CONFIG.ini.Zz9yX8";
    const fs::path fresh = dir / ".CONFIG.ini.q4W5e6"; // as a write in progress would have it
    const fs::path other = dir / ".other.ini.a1B2c3";
    for (const fs::path& p : {old1, old2, fresh, other})
        writeText(p, "partial");
    for (const fs::path& p : {old1, old2, other})
        fs::last_write_time(p, fs::file_time_type::clock::now() - 1h);

    ASSERT_TRUE(writeFileAtomically(file, Bytes{'x'}));
    EXPECT_FALSE(fs::exists(old1));
    EXPECT_FALSE(fs::exists(old2));
    EXPECT_TRUE(fs::exists(fresh)) << "a temporary of a write that may still run is left alone";
    EXPECT_TRUE(fs::exists(other)) << "another file's temporaries are not this write's business";
}

TEST_F(StoreFilesTest, EveryUnusableCopyIsKeptUntilTheCapThenTheOldestMakesRoom)
{
    const fs::path store = dir / "pro.data";
    std::vector<MovedAside> moves;
    for (int round = 0; round < 4; ++round) {
        writeText(store, "round " + std::to_string(round));
        // Rounds apart in time, as loads at different starts are.
        fs::last_write_time(store, fs::file_time_type::clock::now() - std::chrono::hours(10 - round));
        std::string error;
        const std::optional<MovedAside> moved = moveFileAside(store, 3, &error);
        ASSERT_TRUE(moved) << error;
        moves.push_back(*moved);
        EXPECT_FALSE(fs::exists(store));
    }
    const auto named = [&](const char* suffix) { return fs::path(store.string() + suffix); };
    EXPECT_EQ(moves[0].copy, named(".bad"));
    EXPECT_EQ(moves[1].copy, named(".bad.1"));
    EXPECT_EQ(moves[2].copy, named(".bad.2"));
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(moves[static_cast<std::size_t>(round)].removedCopy.empty()) << round;
    // The fourth finds every name taken: round 0's copy, the oldest, goes and says so.
    EXPECT_EQ(moves[3].copy, named(".bad"));
    EXPECT_EQ(moves[3].removedCopy, named(".bad"));
    EXPECT_EQ(readText(named(".bad")), "round 3");
    EXPECT_EQ(readText(named(".bad.1")), "round 1");
    EXPECT_EQ(readText(named(".bad.2")), "round 2");
}

// Two holders of the stores' lock, as two processes would be: each StoreLock opens the file
// anew, and the kernel's open-file-description locks keep them apart even in one process.
TEST_F(StoreFilesTest, TheStoreLockKeepsWritersApartAndTellsTheProgramFromAnotherWriter)
{
    using Holder = StoreLock::Holder;
    using Result = StoreLock::Result;
    struct Case {
        const char* what;
        std::optional<Holder> first;
        Holder second;
        Result result;
        bool waits; // the second waited the whole limit
    };
    const std::vector<Case> cases = {
        {"nobody holds it", std::nullopt, Holder::Writer, Result::Taken, false},
        {"a writer holds it", Holder::Writer, Holder::Writer, Result::Busy, true},
        {"the program runs", Holder::Program, Holder::Writer, Result::ProgramRuns, false},
        {"a second program", Holder::Program, Holder::Program, Result::ProgramRuns, false},
        {"a program after a writer", Holder::Writer, Holder::Program, Result::Busy, true},
    };
    for (const Case& c : cases) {
        VirtualClock clock;
        StoreLock first(dir.path());
        if (c.first) {
            ASSERT_EQ(first.take(*c.first, clock, 0ms), Result::Taken) << c.what;
        }
        StoreLock second(dir.path());
        const Milliseconds started = clock.now();
        EXPECT_EQ(second.take(c.second, clock, 3s), c.result) << c.what << ": " << second.error();
        EXPECT_EQ(clock.now() - started >= 3s, c.waits) << c.what;
    }
    // A program that found a writer still holds its own part: writers keep away from it.
    VirtualClock clock;
    StoreLock writer(dir.path());
    ASSERT_EQ(writer.take(Holder::Writer, clock, 0ms), Result::Taken);
    StoreLock program(dir.path());
    ASSERT_EQ(program.take(Holder::Program, clock, 0ms), Result::Busy);
    writer.release();
    StoreLock later(dir.path());
    EXPECT_EQ(later.take(Holder::Writer, clock, 1s), Result::ProgramRuns);
}

TEST_F(StoreFilesTest, AWriterWaitsForAnotherAndTakesTheLockOnceItIsFree)
{
    VirtualClock clock;
    StoreLock first(dir.path());
    ASSERT_EQ(first.take(StoreLock::Holder::Writer, clock, 0ms), StoreLock::Result::Taken);
    clock.callAfter(700ms, [&first] { first.release(); });
    StoreLock second(dir.path());
    EXPECT_EQ(second.take(StoreLock::Holder::Writer, clock, 5s), StoreLock::Result::Taken);
    EXPECT_GE(clock.now(), 700ms);
    EXPECT_LT(clock.now(), 1s);
}

TEST_F(StoreFilesTest, ALockFileThatIsNotARegularFileIsRefused)
{
    ASSERT_EQ(::mkfifo((dir / kStoreLockFileName).c_str(), 0600), 0);
    VirtualClock clock;
    StoreLock lock(dir.path());
    EXPECT_EQ(lock.take(StoreLock::Holder::Writer, clock, 1s), StoreLock::Result::Failed);
    EXPECT_NE(lock.error().find("not a regular file"), std::string::npos) << lock.error();
}

} // namespace
} // namespace kestrova
