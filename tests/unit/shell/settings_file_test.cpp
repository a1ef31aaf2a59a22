/*
 * Checks reading and writing of single keys in CONFIG.ini on real files in a temporary folder.
 * Text is put in place, a key is read or written, and the whole file is compared, so that a lost
 * line or a changed line ending shows. Reads fall back to a default without an error, while failed
 * writes return false and fill in an error text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "shell/settings_file.h"
#include "shell_test_files.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeText;

struct SettingsFileFixture : ::testing::Test {
    test::TempDir dir;
    // Built from dir, so it has to stay declared after it.
    SettingsFile file = SettingsFile::inDataFolder(dir.path());
};

TEST_F(SettingsFileFixture, LivesInTheDataFolderAndReadsDefaultsWithoutAFile)
{
    EXPECT_EQ(file.path(), dir / "CONFIG.ini");
    EXPECT_EQ(file.readInt(kLanguageIdKey), -1);
    EXPECT_EQ(file.readInt(kStartupKey), -1);
    EXPECT_EQ(file.readInt(kFeedbackKey, 5), 5);
}

TEST_F(SettingsFileFixture, WritesCreateTheFileAndKeepTheOtherSettings)
{
    std::string error;
    ASSERT_TRUE(file.writeInt(kLanguageIdKey, 3, &error)) << error;
    ASSERT_TRUE(file.writeInt(kStartupKey, 0, &error)) << error;
    ASSERT_TRUE(file.writeInt(kFeedbackKey, 1, &error)) << error;
    // A second write of a key changes its line in place: lanId stays first in the file.
    ASSERT_TRUE(file.writeInt(kLanguageIdKey, 2, &error)) << error;
    EXPECT_EQ(readText(file.path()), "[SETTING]\nlanId=2\nStartup=0\nFeedback=1\n");
    EXPECT_EQ(file.readInt(kLanguageIdKey), 2);
    EXPECT_EQ(file.readInt(kStartupKey), 0);
    EXPECT_EQ(file.readInt(kFeedbackKey), 1);
}

TEST_F(SettingsFileFixture, AHandEditedFileKeepsItsOtherLines)
{
    writeText(file.path(), "; written by hand\r\n[Window]\r\nx=10\r\n\r\n[SETTING]\r\nFeedback=0\r\n");
    // The new key goes to the end of its section and takes the CRLF ending the file uses.
    ASSERT_TRUE(file.writeInt(kStartupKey, 1));
    EXPECT_EQ(readText(file.path()), "; written by hand\r\n[Window]\r\nx=10\r\n\r\n[SETTING]\r\nFeedback=0\r\nStartup=1\r\n");
}

TEST_F(SettingsFileFixture, AFailedWriteIsReportedAndLeavesNoTrace)
{
    // A write does not create the data folder, so a missing one makes it fail.
    const SettingsFile nowhere = SettingsFile::inDataFolder(dir / "missing-folder");
    std::string error;
    EXPECT_FALSE(nowhere.writeInt(kLanguageIdKey, 2, &error));
    EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
}

TEST_F(SettingsFileFixture, AFileThatCannotBeReadIsNotOverwritten)
{
    // Larger than any settings file is allowed to be: reading it fails, so a write would lose it.
    const std::string big = "[SETTING]\nFeedback=0\n" + std::string(2 << 20, ';') + "\n";
    // 2 << 20 is 2 MiB of padding. The Feedback line at the top is well formed, yet its 0 must not
    // be read.
    writeText(file.path(), big);
    std::string error;
    EXPECT_FALSE(file.writeInt(kLanguageIdKey, 2, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readText(file.path()), big);
    EXPECT_EQ(file.readInt(kFeedbackKey), -1) << "what cannot be read gives the defaults";

    // A folder in the file's place is refused the same way.
    const SettingsFile folder = SettingsFile::inDataFolder(dir / "other");
    fs::create_directories(folder.path());
    EXPECT_FALSE(folder.writeInt(kLanguageIdKey, 2, &error));
    EXPECT_TRUE(fs::is_directory(folder.path()));
}

// Whatever stands in CONFIG.ini's place, every read of it ends at once, within one limit, and
// gives what a missing file gives; no write replaces it.
TEST_F(SettingsFileFixture, APipeADeviceOrAHugeFileInItsPlaceReadsAsMissingAndIsNotReplaced)
{
    // The pipe has no writer, so a plain open for reading would block, and /dev/zero has no end.
    // The ofstream creates the empty file that resize_file then stretches, as resize_file needs
    // one to exist.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.path().c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file.path()); }},
        {"a 4 GB sparse file", [&] { std::ofstream(file.path()); fs::resize_file(file.path(), 4ull << 30); }},
    };
    for (const auto& [what, make] : cases) {
        // Clears the case before. A link is removed itself, not what it points to, and on the
        // first round nothing is there.
        fs::remove(file.path());
        make();
        EXPECT_EQ(file.readInt(kLanguageIdKey), kSettingMissing) << what;
        EXPECT_EQ(file.readText("Website"), std::nullopt) << what;
        std::string error;
        EXPECT_FALSE(file.writeInt(kLanguageIdKey, 2, &error)) << what;
        EXPECT_NE(error, "") << what;
    }
    EXPECT_EQ(fs::file_size(file.path()), 4ull << 30) << "the last one is still there as it was";
}

TEST_F(SettingsFileFixture, ReadTextGivesAValueAsWritten)
{
    writeText(file.path(), "[SETTING]\nWebsite = https://example.org/a b \nEmpty=\n");
    // The key is matched without regard to case. Blanks around the value are cut, the one inside
    // stays, and an empty value counts as missing.
    EXPECT_EQ(file.readText("website"), "https://example.org/a b");
    EXPECT_EQ(file.readText("Empty"), std::nullopt);
    EXPECT_EQ(file.readText("Missing"), std::nullopt);
}

} // namespace
} // namespace kestrova
