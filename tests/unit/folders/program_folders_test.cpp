#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/program_files.h"
#include "platform/program_folders.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// A portable unpack: the program in app/ with its skin folder beside it.
struct FoldersFixture : ::testing::Test {
    test::TempDir dir;
    FolderInputs in;
    FoldersFixture()
    {
        fs::create_directories(dir / "app" / "res");
        std::ofstream(dir / "app" / "res" / "main.xml") << "<skin/>";
        in.executable = dir / "app" / "kestrova";
        in.home = (dir / "home").string();
    }
};

TEST_F(FoldersFixture, ModuleFolderIsTheProgramsFolderWithASeparator)
{
    EXPECT_EQ(moduleFolder(in), dir / "app" / "");
}

TEST_F(FoldersFixture, OverrideWinsAndIsCreated)
{
    in.dataDirOverride = (dir / "custom" / "data").string();
    EXPECT_EQ(dataFolder(in), dir / "custom" / "data" / "");
    EXPECT_TRUE(fs::is_directory(dir / "custom" / "data"));
    EXPECT_FALSE(fs::exists(dir / "app" / "Data"));
}

TEST_F(FoldersFixture, PortableDataFolderBesideTheProgramIsCreatedOnFirstStart)
{
    EXPECT_EQ(dataFolder(in), dir / "app" / "Data" / "");
    EXPECT_TRUE(fs::is_directory(dir / "app" / "Data"));
    EXPECT_EQ(storeFolder(dataFolder(in)), dir / "app" / "Data" / "ms_5" / "");
    EXPECT_TRUE(fs::is_directory(dir / "app" / "Data" / "ms_5"));
}

TEST_F(FoldersFixture, AFileNamedDataSendsTheDataToTheUsersFolder)
{
    std::ofstream(dir / "app" / "Data") << "not a folder";
    EXPECT_EQ(dataFolder(in), dir / "home" / ".local" / "share" / "kestrova" / "Data" / "");
    EXPECT_TRUE(fs::is_regular_file(dir / "app" / "Data"));

    in.xdgDataHome = (dir / "xdg").string();
    EXPECT_EQ(dataFolder(in), dir / "xdg" / "kestrova" / "Data" / "");
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "kestrova" / "Data"));

    // A relative XDG_DATA_HOME is not a valid value and is ignored.
    in.xdgDataHome = "relative/path";
    EXPECT_EQ(dataFolder(in), dir / "home" / ".local" / "share" / "kestrova" / "Data" / "");
}

// The Data folder as an unprivileged user finds it: root may write into any folder, so run as
// root (as CI does) the rule is asked in a child process that has become the user "nobody".
fs::path dataFolderAsAUser(const FolderInputs& in, const fs::path& home)
{
    if (::geteuid() != 0)
        return dataFolder(in);
    constexpr uid_t kNobody = 65534;
    ::chown(home.c_str(), kNobody, kNobody);
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const std::string found = dataFolder(in).string();
        const bool written = ::write(out[1], found.data(), found.size()) == static_cast<ssize_t>(found.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(out[1]);
    std::string found;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        found.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child as nobody: " << status;
    return found;
}

TEST_F(FoldersFixture, PortableProgramInAReadOnlyFolderUsesTheUsersFolder)
{
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directories(dir / "home");
    ::chmod((dir / "app").c_str(), 0555);
    EXPECT_EQ(dataFolderAsAUser(in, dir / "home"), dir / "home" / ".local" / "share" / "kestrova" / "Data" / "");
    EXPECT_FALSE(fs::exists(dir / "app" / "Data"));
    ::chmod((dir / "app").c_str(), 0755);
}

TEST_F(FoldersFixture, PortableProgramFindsSkinsAndModulesBesideItself)
{
    EXPECT_TRUE(isPortableLayout(in));
    EXPECT_EQ(skinFolder(in), dir / "app" / "res" / "");
    ASSERT_FALSE(moduleSearchFolders(in).empty());
    EXPECT_EQ(moduleSearchFolders(in).front(), dir / "app" / "");
}

// An installed tree under any prefix, even a writable one: everything is found relative to
// bin/, and the user's data goes to the XDG data home, never beside the program.
TEST(InstalledFolders, AreFoundRelativeToTheProgramAndKeepDataInTheUsersFolder)
{
    test::TempDir dir;
    const fs::path prefix = dir / "moved" / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "kestrova" / "res");
    std::ofstream(prefix / "share" / "kestrova" / "res" / "main.xml") << "<skin/>";
    FolderInputs in;
    in.executable = prefix / "bin" / "kestrova";
    in.home = (dir / "home").string();

    EXPECT_FALSE(isPortableLayout(in));
    EXPECT_EQ(skinFolder(in), prefix / "share" / "kestrova" / "res" / "");
    EXPECT_EQ(moduleSearchFolders(in), (std::vector<fs::path>{prefix / "bin" / "", prefix / "lib" / "kestrova" / ""}));
    EXPECT_EQ(installedUdevRule(in, "70-kestrova.rules"), prefix / "lib" / "udev" / "rules.d" / "70-kestrova.rules");

    EXPECT_EQ(dataFolder(in), dir / "home" / ".local" / "share" / "kestrova" / "Data" / "");
    EXPECT_FALSE(fs::exists(prefix / "bin" / "Data"));
    in.xdgDataHome = (dir / "xdg").string();
    EXPECT_EQ(dataFolder(in), dir / "xdg" / "kestrova" / "Data" / "");
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "kestrova" / "Data"));
}

// The program with the window and the program in the background find each other beside
// themselves in a build tree or unpack, else in the installed layout, by absolute paths; the
// program in the background finds every folder as the program it belongs to.
TEST(ProgramFiles, EachFindsTheOtherBesideItselfElseInTheInstalledLayout)
{
    test::TempDir dir;
    const fs::path prefix = dir / "prefix";
    const fs::path bin = prefix / "bin" / "kestrova";
    const fs::path background = prefix / "libexec" / "kestrova" / "kestrova-background";
    const fs::path tree = dir / "build";
    for (const fs::path& file : {bin, background, tree / "kestrova", tree / "kestrova-background"}) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "";
    }

    struct Case {
        fs::path running, windowed, background;
    };
    // A running program whose own path is unknown or relative finds nothing, never a file
    // relative to the current folder.
    for (const Case& c : {Case{bin, bin, background}, Case{background, bin, background},
                          Case{tree / "kestrova", tree / "kestrova", tree / "kestrova-background"},
                          Case{tree / "kestrova-background", tree / "kestrova", tree / "kestrova-background"},
                          Case{"", "", ""}, Case{"bin/kestrova", "", ""}}) {
        EXPECT_EQ(windowedProgramFile(c.running), c.windowed) << c.running;
        EXPECT_EQ(backgroundProgramFile(c.running), c.background) << c.running;
    }

    fs::create_directories(prefix / "share" / "kestrova" / "res");
    std::ofstream(prefix / "share" / "kestrova" / "res" / "main.xml") << "<skin/>";
    FolderInputs in;
    in.executable = windowedProgramFor(background);
    in.home = (dir / "home").string();
    EXPECT_EQ(skinFolder(in), prefix / "share" / "kestrova" / "res" / "");
    EXPECT_EQ(moduleSearchFolders(in).back(), prefix / "lib" / "kestrova" / "");
    EXPECT_EQ(windowedProgramFor(bin), bin);
}

TEST(CurrentFolders, ComeFromTheRunningProgram)
{
    const FolderInputs in = currentFolderInputs();
    EXPECT_TRUE(in.executable.is_absolute());
    EXPECT_EQ(moduleFolder(in), in.executable.parent_path() / "");
    // The test runner sets KESTROVA_DATA_DIR.
    ASSERT_TRUE(in.dataDirOverride);
    EXPECT_EQ(dataFolder(), fs::path(*in.dataDirOverride) / "");
}

} // namespace
} // namespace kestrova
