// The window's start on files that are not what they should be: pipes in place of the stores and
// a language file, CONFIG.ini as a pipe, a device or a huge sparse file. The window comes up
// (nothing waits for a writer that never comes), and a store moved aside is said once, with
// where it went.

#include <QPushButton>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/main_window_rules.h"
#include "skin_copy_start.h"

namespace kestrova::test {
namespace {

namespace fs = std::filesystem;
using HostileFilesTest = SkinCopyStart;

bool mentions(const QStringList& lines, const std::string& a, const std::string& b)
{
    for (const QString& line : lines)
        if (line.contains(QString::fromStdString(a)) && line.contains(QString::fromStdString(b)))
            return true;
    return false;
}

TEST_F(HostileFilesTest, PipesInPlaceOfTheStoresAndTheLanguageFileStillGiveTheWindow)
{
    writeFile(dir / "CONFIG.ini", "[SETTING]\nlanId=3\n");
    fs::create_directories(dir / "ms_5");
    const fs::path profiles = dir / "ms_5" / "pro.data";
    const fs::path macros = dir / "ms_5" / "macro.data";
    for (const fs::path& pipe : {profiles, macros}) {
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    }
    fs::remove(skins / "lan" / "TR.xml");
    ASSERT_EQ(::mkfifo((skins / "lan" / "TR.xml").c_str(), 0600), 0);
    start();
    if (HasFatalFailure())
        return;

    const QStringList problems = program->startupProblems();
    const std::string joined = problems.join(u'\n').toStdString();
    EXPECT_TRUE(mentions(problems, profiles.string(), profiles.string() + ".bad")) << joined;
    EXPECT_TRUE(mentions(problems, macros.string(), macros.string() + ".bad")) << joined;
    EXPECT_TRUE(mentions(problems, "TR.xml", "not a regular file")) << joined;
    EXPECT_TRUE(fs::is_fifo(profiles.string() + ".bad"));
    EXPECT_TRUE(fs::is_fifo(macros.string() + ".bad"));
    EXPECT_TRUE(fs::is_regular_file(profiles)) << "the new store is in place";
    EXPECT_EQ(labelText("no_device_title"), QStringLiteral("No mouse connected")) << "English stands in";
}

TEST_F(HostileFilesTest, AStoreMovedAsideIsToldOnceWithWhereItWent)
{
    fs::create_directories(dir / "ms_5");
    writeFile(dir / "ms_5" / "pro.data", std::string(1000, '\x07')); // no whole profile
    start();
    if (HasFatalFailure())
        return;
    const QStringList problems = program->startupProblems();
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_EQ(problems.front(), resources.getText("store_moved_aside_text")
                                    .arg(QString::fromStdString((dir / "ms_5" / "pro.data").string()),
                                         QString::fromStdString((dir / "ms_5" / "pro.data").string() +
                                                                " holds no whole profile"),
                                         QString::fromStdString((dir / "ms_5" / "pro.data.bad").string())));

    // The next start finds the new store and has nothing to say.
    program->shutdown();
    program.reset();
    start();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(program->startupProblems().isEmpty()) << program->startupProblems().join(u'\n').toStdString();
}

// websiteAddress reads CONFIG.ini at every click of the link; what stands there must not make it
// wait or fill the memory. It runs in a child, so that a reader without a limit fails alone.
TEST_F(HostileFilesTest, TheWebsiteIsTheBuiltInOneWhateverStandsInCONFIGini)
{
    const fs::path config = dir / "CONFIG.ini";
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", config); }},
        {"a 4 GB sparse file", [&] { writeFile(config, "[SETTING]\nWebsite=https://x\n"); fs::resize_file(config, 4ull << 30); }},
    };
    for (const auto& [what, make] : cases) {
        fs::remove(config);
        make();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
            const rlimit memory{1ull << 30, 1ull << 30};
            ::setrlimit(RLIMIT_AS, &memory);
#endif
            ::alarm(20);
            ::_exit(websiteAddress(config, "https://built.in") == "https://built.in" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": status " << status;
    }
}

} // namespace
} // namespace kestrova::test
