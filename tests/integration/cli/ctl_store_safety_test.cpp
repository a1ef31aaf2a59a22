// kestrova-ctl on a hostile disk and beside other writers: two imports at once, an import while
// the program runs, a store that cannot be used, -o onto devices, pipes and the program's own
// files, pipes as arguments, and a device command ended by a signal.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <poll.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "macros/macro_file.h"
#include "platform/atomic_file.h"
#include "macros/macro_list.h"
#include "platform/store_lock.h"
#include "platform/unique_fd.h"
#include "sim/virtual_clock.h"
#include "support/child_process.h"
#include "support/disk_store_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

MacroRecord named(const std::u16string& name)
{
    MacroRecord m;
    setMacroName(m, name);
    m.actions[0] = {0, 0x2C, ACTION_PRESS, 0, 200, 0, 0, 0};
    m.actions[1] = {0, 0x2C, ACTION_RELEASE, 0, 1, 0, 0, 0};
    m.actionCount = 2;
    return m;
}

struct CtlStoreSafety : ::testing::Test {
    test::TempDir data;
    test::TempDir files;
    fs::path store = MacroList::filePathIn(test::diskFiles(), data.path());

    CtlStoreSafety() { ::setenv("KESTROVA_DATA_DIR", data.path().c_str(), 1); }

    test::ProgramResult ctl(const std::vector<std::string>& args) const
    {
        return test::runProgram(KESTROVA_CTL_PATH, args);
    }
    fs::path file(const char* name) const { return files / name; }
    std::vector<MacroRecord> stored() const
    {
        MacroList reread(test::diskFiles(), store);
        EXPECT_TRUE(reread.loadMacroList());
        return reread.macros();
    }
    void writeMacro(const char* name, const std::u16string& macroName) const
    {
        ASSERT_TRUE(writeMacroFile(test::diskFiles(), file(name), named(macroName)));
    }
};

// Each import reads the store, adds its macro and writes the store; two at once must not both
// start from the same store, or one macro is lost while both say "imported".
TEST_F(CtlStoreSafety, ImportsAtOnceKeepEveryMacro)
{
    writeMacro("a.macro", u"A");
    writeMacro("b.macro", u"B");
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        test::ChildProcess first(KESTROVA_CTL_PATH, {"macro", "import", file("a.macro").string()});
        test::ChildProcess second(KESTROVA_CTL_PATH, {"macro", "import", file("b.macro").string()});
        EXPECT_EQ(first.waitForExit(20s), 0) << round;
        EXPECT_EQ(second.waitForExit(20s), 0) << round;
    }
    EXPECT_EQ(stored().size(), 2u * kRounds);
}

TEST_F(CtlStoreSafety, AnImportWhileTheProgramRunsIsRefusedAndChangesNothing)
{
    MacroList list(test::diskFiles(), store);
    list.append(named(u"Kept"));
    ASSERT_TRUE(list.saveMacroList());
    writeMacro("a.macro", u"A");
    VirtualClock clock;
    StoreLock program(store.parent_path());
    ASSERT_EQ(program.take(StoreLock::Holder::Program, clock, 0ms), StoreLock::Result::Taken);

    const auto r = ctl({"macro", "import", file("a.macro").string()});
    EXPECT_EQ(r.exitCode, 16) << r.err;
    EXPECT_NE(r.err.find("the program is running"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(stored(), std::vector<MacroRecord>{named(u"Kept")});

    // Reading is harmless while it runs.
    EXPECT_EQ(ctl({"macro", "list"}).exitCode, 0);
    program.release();
    EXPECT_EQ(ctl({"macro", "import", file("a.macro").string()}).exitCode, 0);
}

TEST_F(CtlStoreSafety, AnUnusableStoreIsLeftByReadersAndMovedAsideByAWriterThatSaysSo)
{
    fs::create_directories(store / "inside"); // a folder where the store should be
    writeMacro("a.macro", u"A");
    for (const std::vector<std::string>& reader :
         {std::vector<std::string>{"macro", "list"}, {"macro", "export", "A", "-o", file("out.macro").string()}}) {
        const auto r = ctl(reader);
        EXPECT_EQ(r.exitCode, 15) << reader[1] << ": " << r.err;
        EXPECT_NE(r.err.find(store.string()), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_directory(store / "inside")) << reader[1] << " left the store where it was";
    }
    const auto imported = ctl({"macro", "import", file("a.macro").string()});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.err.find("kept as " + store.string() + ".bad"), std::string::npos) << imported.err;
    EXPECT_TRUE(fs::is_directory(store.string() + ".bad/inside"));
    EXPECT_EQ(stored(), std::vector<MacroRecord>{named(u"A")});
}

TEST_F(CtlStoreSafety, AMacroWithoutAVisibleNameIsNotImported)
{
    for (const std::u16string& name : {std::u16string(23, u'\xFFFF'), std::u16string(u"  "), std::u16string()}) {
        writeMacro("nameless.macro", name);
        const auto r = ctl({"macro", "import", file("nameless.macro").string()});
        EXPECT_EQ(r.exitCode, 4) << r.err;
        EXPECT_NE(r.err.find("without a name"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(stored().empty());
}

// -o writes a new file or replaces a regular one; anything else stays as it was.
TEST_F(CtlStoreSafety, OutputOntoADeviceAPipeAFolderOrTheProgramsOwnFilesIsRefused)
{
    MacroList list(test::diskFiles(), store);
    list.append(named(u"Jump"));
    ASSERT_TRUE(list.saveMacroList());
    const std::vector<std::uint8_t> storeBefore = *readWholeFile(store, 1 << 20);
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    fs::create_directory(file("folder"));
    fs::create_symlink(store, file("link-to-store"));
    const bool device = ::mknod(file("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;

    std::vector<std::pair<std::string, fs::file_type>> targets = {
        {file("pipe").string(), fs::file_type::fifo},
        {file("folder").string(), fs::file_type::directory},
        {store.string(), fs::file_type::regular},
        {file("link-to-store").string(), fs::file_type::symlink},
        {"", fs::file_type::none},
    };
    if (device)
        targets.push_back({file("full").string(), fs::file_type::character});
    for (const auto& [target, type] : targets) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"macro", "export", "Jump", "-o", target},
              {"profile", "new", "P", "-o", target},
              {"read", "--simulate=cable", "-o", target}}) {
            SCOPED_TRACE(command[0] + " -o '" + target + "'");
            const auto r = ctl(command);
            // profile new takes an empty name for no file at all: a usage error.
            EXPECT_EQ(r.exitCode, target.empty() && command[0] == "profile" ? 2 : 1) << r.out << r.err;
            EXPECT_NE(r.err, "");
            if (!target.empty()) {
                EXPECT_EQ(fs::symlink_status(target).type(), type);
            }
        }
    }
    EXPECT_EQ(*readWholeFile(store, 1 << 20), storeBefore);
    // A new path and a regular file are written as before.
    EXPECT_EQ(ctl({"profile", "new", "P", "-o", file("p.pro").string()}).exitCode, 0);
    EXPECT_EQ(ctl({"profile", "new", "P", "-o", file("p.pro").string()}).exitCode, 0);
    if (!device)
        GTEST_SKIP() << "no device node could be made here; the other targets were checked";
}

// A pipe given where a file is read is refused at once instead of waiting for a writer.
TEST_F(CtlStoreSafety, APipeAsAFileArgumentIsRefusedWithoutWaiting)
{
    const std::string pipe = file("pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> commands = {
        {"macro", "show", pipe},        {"macro", "import", pipe},      {"profile", "show", pipe},
        {"reports", pipe},              {"button", "set", pipe, "2", "off"}, {"apply", pipe, "--simulate=cable"},
    };
    for (const auto& command : commands) {
        test::ChildProcess run(KESTROVA_CTL_PATH, command);
        const std::optional<int> code = run.waitForExit(10s);
        ASSERT_TRUE(code.has_value()) << command[0] << " " << command[1] << " waits on the pipe";
        EXPECT_NE(*code, 0) << command[0] << " " << command[1];
    }
}

// Waits (bounded) until `name` appears in `folder`; its full path, or nothing.
std::optional<fs::path> waitForEntry(const fs::path& folder, const std::string& name)
{
    const UniqueFd watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (!watch || ::inotify_add_watch(watch.get(), folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().filename().string().rfind(name, 0) == 0)
                return entry.path();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd changed{watch.get(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&changed, 1, static_cast<int>(left.count())) != 1)
            return std::nullopt;
        char events[4096];
        while (::read(watch.get(), events, sizeof events) > 0) {
        }
    }
}

// A device command keeps its private store in a scratch folder; ended by a signal while it
// waits for a mouse (there is none here), it leaves nothing behind.
TEST_F(CtlStoreSafety, ADeviceCommandEndedBySignalRemovesItsScratchFolder)
{
    const fs::path tmp = files / "tmp";
    fs::create_directory(tmp);
    for (int signal : {SIGTERM, SIGINT}) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        test::ChildProcess run(KESTROVA_CTL_PATH, {"list"});
        ::unsetenv("TMPDIR");
        // Once its store is in place, the command waits for the mouse.
        const std::optional<fs::path> scratch = waitForEntry(tmp, "kestrova-ctl-");
        ASSERT_TRUE(scratch) << "no scratch folder was made";
        const std::optional<fs::path> stores = waitForEntry(*scratch, "ms_5");
        ASSERT_TRUE(stores);
        ASSERT_TRUE(waitForEntry(*stores, "pro.data"));
        run.signal(signal);
        const std::optional<int> code = run.waitForExit(20s);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, -1) << "ended by the signal";
        EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
    }
}

} // namespace
} // namespace kestrova
