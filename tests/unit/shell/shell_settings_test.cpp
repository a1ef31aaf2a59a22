/*
 * Checks how stored settings, the desktop's locale and the autostart entry become the settings in
 * force, and what is written back. A table covers the decision alone; the other tests drive
 * ShellSettings on real files, mostly by a load, then setters, then a look at the file, the entry
 * and the log. A restart is played by a second object on the same paths, which can know only what
 * reached the disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "shell/shell_settings.h"
#include "shell_test_files.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeText;

// expected holds the settings followed by two flags: write the language back, write Startup back.
// FirstStartOnTurkish stores nothing, so language 3 is chosen and flagged, while the missing
// Startup becomes 0 without a flag and the missing Feedback stays -1.
struct StartupCase {
    const char* name;
    StoredSettings stored;
    const char* locale;
    bool ownEntry;
    StartupSettings expected;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class StartupRules : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupRules, DecideTheSettingsAndTheirWriteBacks)
{
    const StartupCase& c = GetParam();
    EXPECT_EQ(decideStartupSettings(c.stored, c.locale, c.ownEntry), c.expected);
}

// Rows with three values leave the later fields at their defaults. An own entry overrides Startup:
// a stored 0 or -1 becomes 1, and only the second flag is set. The names become part of the test
// names, so each has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupRules,
    ::testing::Values(
        StartupCase{"FirstStartOnTurkish", {-1, -1, -1}, "tr_TR.UTF-8", false, {{3, 0, -1}, true, false}},
        StartupCase{"FirstStartOnEnglish", {-1, -1, -1}, "en_US.UTF-8", false, {{2, 0, -1}, true, false}},
        StartupCase{"StoredEnglishKeptOnTurkish", {2, 0, 0}, "tr_TR", false, {{2, 0, 0}, false, false}},
        StartupCase{"StoredTurkishKept", {3, 1, 1}, "en_US", false, {{3, 1, 1}, false, false}},
        StartupCase{"StoredChineseKeptOnEnglish", {1, 0, 1}, "en_US", false, {{1, 0, 1}, false, false}},
        StartupCase{"StoredVietnameseKept", {4, 0, 1}, "tr", false, {{4, 0, 1}, false, false}},
        StartupCase{"FirstStartOnChinese", {-1, -1, -1}, "zh_CN.UTF-8", false, {{1, 0, -1}, true, false}},
        StartupCase{"FirstStartOnVietnamese", {-1, -1, -1}, "vi_VN", false, {{4, 0, -1}, true, false}},
        StartupCase{"UnknownIdChosenAgain", {9, 0, 0}, "en", false, {{2, 0, 0}, true, false}},
        StartupCase{"StartupBelowOneIsOff", {2, -7, 0}, "en", false, {{2, 0, 0}, false, false}},
        StartupCase{"StartupAboveOneKept", {2, 2, 0}, "en", false, {{2, 2, 0}, false, false}},
        StartupCase{"OwnEntryTurnsAutostartOn", {2, 0, 1}, "en", true, {{2, 1, 1}, false, true}},
        StartupCase{"OwnEntryWithMissingStartup", {2, -1, 1}, "en", true, {{2, 1, 1}, false, true}},
        StartupCase{"NoEntryKeepsStartupOn", {2, 1, 1}, "en", false, {{2, 1, 1}, false, false}},
        StartupCase{"FeedbackKeptAsRead", {2, 0, 7}, "en", false, {{2, 0, 7}, false, false}},
        StartupCase{"NotificationsOffOnlyForZero", {2, 0, 0, 0}, "en", false, {{2, 0, 0, false}, false, false}},
        StartupCase{"NotificationsOnForAnyOtherValue", {2, 0, 0, 3}, "en", false, {{2, 0, 0, true}, false, false}},
        StartupCase{"RestoreSettingsOnWhenMissing", {2, 0, 0, -1, -1}, "en", false, {{2, 0, 0, true, true}, false, false}},
        StartupCase{"RestoreSettingsOffOnlyForZero", {2, 0, 0, 1, 0}, "en", false, {{2, 0, 0, true, false}, false, false}},
        StartupCase{"RestoreSettingsOnForAnyOtherValue", {2, 0, 0, 1, 9}, "en", false, {{2, 0, 0, true, true}, false, false}}),
    [](const auto& param) { return std::string(param.param.name); });

// The order of the members matters: the paths need dir, and settings needs the paths. The logger
// reaches log through this, so log comes before settings and outlives it.
struct ShellSettingsFixture : ::testing::Test {
    test::TempDir dir;
    fs::path program = dir / "app dir" / "kestrova";
    fs::path entryPath = dir / "config" / "autostart" / "org.kestrova.Kestrova.desktop";
    std::vector<std::string> log;
    ShellSettings settings{SettingsFile::inDataFolder(dir / "Data"), AutostartEntry(entryPath, program),
                           [this](std::string_view line) { log.emplace_back(line); }};

    // Members are built before this body runs, so settings gets its path before the folder exists.
    // The folder has to be there by the first write, which does not create it.
    ShellSettingsFixture() { fs::create_directories(dir / "Data"); }
    std::string config() const { return readText(dir / "Data" / "CONFIG.ini"); }
};

TEST_F(ShellSettingsFixture, FirstStartOnATurkishSystemWritesTheChosenLanguage)
{
    EXPECT_EQ(settings.loadAtStartup("tr_TR.UTF-8"), (UserSettings{3, 0, -1}));
    EXPECT_EQ(languageFile(settings.current().languageId), "lan/TR.xml");
    // Only the chosen language is stored; the 0 for Startup applies in memory but is not written.
    EXPECT_EQ(config(), "[SETTING]\nlanId=3\n");
    EXPECT_TRUE(log.empty());
}

// Writes of CONFIG.ini and of the autostart entry that were cut short before this start left
// their temporaries; the start removes them, as the stores do theirs.
TEST_F(ShellSettingsFixture, TheStartRemovesWhatInterruptedWritesOfTheSettingsLeft)
{
    // The temporaries sit beside their target, named with a dot, the target's name, another dot
    // and six characters.
    const std::vector<fs::path> leftovers = {dir / "Data" / ".CONFIG.ini.a1B2c3", dir / "Data" / ".CONFIG.ini.Zz9yX8",
                                             entryPath.parent_path() / ("." + entryPath.filename().string() + ".q4W5e6")};
    for (const fs::path& file : leftovers) {
        writeText(file, "partial");
        // Backdated by an hour so that they are plainly older than this start.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    settings.loadAtStartup("en_US");
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
}

TEST_F(ShellSettingsFixture, RestoringTheSettingsIsOnUntilTurnedOffAndThatIsKept)
{
    writeText(dir / "Data" / "CONFIG.ini", "[SETTING]\nlanId=2\n");
    EXPECT_TRUE(settings.loadAtStartup("en").restoreSettings);
    EXPECT_TRUE(settings.setRestoreSettings(false));
    EXPECT_EQ(config(), "[SETTING]\nlanId=2\nRestoreSettings=0\n");
    // A new object, without a logger, that can know the setting only from the file.
    ShellSettings again{SettingsFile::inDataFolder(dir / "Data"), AutostartEntry(entryPath, program)};
    EXPECT_FALSE(again.loadAtStartup("en").restoreSettings);
}

// The window's place goes in the same section, after the keys that are there, in one write;
// a place with a key missing is no place.
TEST_F(ShellSettingsFixture, TheWindowsPlaceIsKeptBesideTheOtherSettings)
{
    writeText(dir / "Data" / "CONFIG.ini", "[SETTING]\nlanId=2\n");
    settings.loadAtStartup("en");
    EXPECT_EQ(settings.windowPlacement(), std::nullopt);
    // A negative x is a real position on a screen to the left, so it must survive the round trip
    // and not pass for a missing key.
    const LeftWindow left{{-1200, 40, 1300, 850}, true};
    EXPECT_TRUE(settings.setWindowPlacement(left));
    EXPECT_EQ(config(), "[SETTING]\nlanId=2\nWindowX=-1200\nWindowY=40\nWindowWidth=1300\nWindowHeight=850\n"
                        "WindowMaximized=1\n");
    ShellSettings again{SettingsFile::inDataFolder(dir / "Data"), AutostartEntry(entryPath, program)};
    EXPECT_EQ(again.loadAtStartup("en").languageId, 2);
    EXPECT_EQ(again.windowPlacement(), left);

    writeText(dir / "Data" / "CONFIG.ini", "[SETTING]\nlanId=2\nWindowX=10\nWindowWidth=1300\nWindowHeight=850\n");
    ShellSettings partial{SettingsFile::inDataFolder(dir / "Data"), AutostartEntry(entryPath, program)};
    partial.loadAtStartup("en");
    EXPECT_EQ(partial.windowPlacement(), std::nullopt);
}

TEST_F(ShellSettingsFixture, TheProgramsOwnEntryInAnyCaseTurnsAutostartOn)
{
    writeText(dir / "Data" / "CONFIG.ini", "[SETTING]\nlanId=2\nStartup=0\nFeedback=0\n");
    std::string upper = autostartEntryText(program);
    // This changes the path inside the entry too. The cast keeps toupper defined for bytes above
    // 127, which may be negative as char.
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    writeText(entryPath, upper);
    // The entry wins over the stored Startup=0, and the file is brought into line with it.
    EXPECT_EQ(settings.loadAtStartup("en_US"), (UserSettings{2, 1, 0}));
    EXPECT_EQ(config(), "[SETTING]\nlanId=2\nStartup=1\nFeedback=0\n");
}

TEST_F(ShellSettingsFixture, AnEntryOfAnotherCopyIsNeitherUsedNorRemoved)
{
    writeText(dir / "Data" / "CONFIG.ini", "[SETTING]\nlanId=3\nStartup=0\n");
    // Same program name, other path: the path decides whose entry it is.
    const std::string other = autostartEntryText("/usr/bin/kestrova");
    writeText(entryPath, other);
    EXPECT_EQ(settings.loadAtStartup("en_US"), (UserSettings{3, 0, -1}));
    EXPECT_EQ(readText(entryPath), other);
    EXPECT_EQ(config(), "[SETTING]\nlanId=3\nStartup=0\n") << "nothing to write back";
}

TEST_F(ShellSettingsFixture, EveryLanguageChosenSurvivesARestart)
{
    settings.loadAtStartup("en_US");
    // Language 3 is Turkish itself, so tr_TR would prove nothing there and zh_CN is used.
    for (int id = 1; id <= 4; ++id) {
        ASSERT_TRUE(settings.setLanguage(id));
        ShellSettings restarted(SettingsFile::inDataFolder(dir / "Data"), AutostartEntry(entryPath, program));
        // A desktop language other than the one stored must not win.
        EXPECT_EQ(restarted.loadAtStartup(id == 3 ? "zh_CN" : "tr_TR").languageId, id);
        EXPECT_EQ(config(), "[SETTING]\nlanId=" + std::to_string(id) + "\n") << "nothing written back";
    }
}

TEST_F(ShellSettingsFixture, ChangesAreWrittenAtOnce)
{
    settings.loadAtStartup("en_US");

    EXPECT_TRUE(settings.setLanguage(1));
    EXPECT_EQ(settings.current().languageId, 1);

    EXPECT_TRUE(settings.setAutostart(1));
    EXPECT_EQ(settings.current().autostart, 1);
    // Asked of a fresh object, so the answer cannot come from what settings remembers.
    EXPECT_TRUE(AutostartEntry(entryPath, program).isOurs());

    EXPECT_TRUE(settings.setFeedback(1));
    EXPECT_EQ(config(), "[SETTING]\nlanId=1\nStartup=1\nFeedback=1\n");

    // Anything but 1 turns autostart off and feedback to 0 in the file.
    EXPECT_TRUE(settings.setAutostart(5));
    EXPECT_EQ(settings.current().autostart, 0);
    EXPECT_FALSE(fs::exists(entryPath));
    EXPECT_TRUE(settings.setFeedback(2));
    // Memory holds 2 while the file gets 0, so the next start would load 0.
    EXPECT_EQ(settings.current().feedback, 2) << "kept as given";
    EXPECT_EQ(config(), "[SETTING]\nlanId=1\nStartup=0\nFeedback=0\n");

    // Off again with no entry left still writes Startup = 0.
    writeText(dir / "Data" / "CONFIG.ini", "[SETTING]\nStartup=1\n");
    // The file was replaced behind the object's back. The write starts from what is on disk, so
    // lanId and Feedback do not come back.
    EXPECT_TRUE(settings.setAutostart(0));
    EXPECT_EQ(config(), "[SETTING]\nStartup=0\n");
    EXPECT_TRUE(log.empty());
}

TEST_F(ShellSettingsFixture, AnEntryThatCannotBeWrittenIsLoggedAfterStartupWasSaved)
{
    // A plain file at config makes it impossible to create the autostart folder below it.
    writeText(dir / "config", "a file where the folder should be");
    EXPECT_FALSE(settings.setAutostart(1));
    // Startup is written before the entry is tried, so it stays 1 although the call returns false.
    EXPECT_EQ(config(), "[SETTING]\nStartup=1\n");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("autostart"), std::string::npos) << log[0];
}

TEST(ShellSettings, FailedWritesAreLoggedAndTheSettingsStillApply)
{
    test::TempDir dir;
    std::vector<std::string> log;
    // A Data folder that could not be created.
    ShellSettings settings(SettingsFile::inDataFolder(dir / "no-data"), AutostartEntry(std::nullopt, "/k"),
                           [&](std::string_view line) { log.emplace_back(line); });
    // The chosen language applies although it could not be stored. That failure is the first log
    // line, the one for Feedback the second.
    EXPECT_EQ(settings.loadAtStartup("tr"), (UserSettings{3, 0, -1}));
    EXPECT_FALSE(settings.setFeedback(1));
    EXPECT_EQ(settings.current().feedback, 1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("lanId"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("Feedback"), std::string::npos) << log[1];
}

TEST(ShellSettings, WithASaverTheLastValueOfEveryKeyLandsAndFailuresAreLogged)
{
    test::TempDir dir;
    fs::create_directories(dir / "Data");
    // Where the autostart folder should be, a file: the entry cannot be written.
    writeText(dir / "config", "not a folder");
    // Writes are handed to the saver, so a failure can be logged while the test goes on; the lock
    // guards the log. Both are declared before saver and settings, and so are destroyed after
    // them.
    std::mutex logMutex;
    std::vector<std::string> log;
    BackgroundSaver saver("settings-test");
    ShellSettings settings(SettingsFile::inDataFolder(dir / "Data"),
                           AutostartEntry(dir / "config" / "autostart" / "kestrova.desktop", dir / "kestrova"),
                           [&](std::string_view line) {
                               std::lock_guard lock(logMutex);
                               log.emplace_back(line);
                           },
                           &saver);

    settings.loadAtStartup("en_US");
    EXPECT_TRUE(settings.setLanguage(1));
    EXPECT_TRUE(settings.setFeedback(1));
    // Three values of lanId are due by now: 2 from the start, then 1, then 3. Only the last one
    // has to land.
    EXPECT_TRUE(settings.setLanguage(3));
    // Handed over: the failure shows in the log, not in the answer.
    EXPECT_TRUE(settings.setAutostart(1));
    // Without this wait, the reads below could run before the writes.
    saver.flush();

    // The last value of each key; the line order follows the order the writes ran in.
    const SettingsFile file = SettingsFile::inDataFolder(dir / "Data");
    EXPECT_EQ(file.readInt(kLanguageIdKey), 3);
    EXPECT_EQ(file.readInt(kFeedbackKey), 1);
    EXPECT_EQ(file.readInt(kStartupKey), 1);
    std::lock_guard lock(logMutex);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("autostart"), std::string::npos) << log[0];
}

} // namespace
} // namespace kestrova
