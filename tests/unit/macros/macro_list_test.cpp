#include <gtest/gtest.h>

#include "support/file_size_limit.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/resource.h>

#include "macro_test_data.h"
#include "macros/macro_list.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

using namespace test;
namespace fs = std::filesystem;

struct MacroListFixture : ::testing::Test {
    TempDir dir;
    fs::path file = dir / "ms_5" / "macro.data";
    MacroList list{test::diskFiles(), file};

    MacroListFixture() { fs::create_directories(file.parent_path()); }

    std::vector<std::u16string> names() const
    {
        std::vector<std::u16string> out;
        for (const MacroRecord& r : list.macros())
            out.push_back(macroName(r));
        return out;
    }

    void give(std::vector<std::u16string> macroNames)
    {
        for (const auto& n : macroNames)
            list.append(macroNamed(n));
    }
};

TEST_F(MacroListFixture, LoadsWholeRecordsInFileOrder)
{
    const std::vector<MacroRecord> stored{
        macroNamed(u"Jump", {press(0x2C, 20), release(0x2C, 300)}),
        macroNamed(u"Strafe", {move(-999, 999, 1)}),
        macroNamed(u"Empty"),
    };
    writeBytes(file, imageOf(stored));
    ASSERT_TRUE(list.loadMacroList());
    EXPECT_EQ(list.macros(), stored);
}

TEST_F(MacroListFixture, ShortLastBlockIsKeptWithTheRestZero)
{
    std::vector<std::uint8_t> bytes = imageOf({macroNamed(u"First")});
    bytes.insert(bytes.end(), {'A', 0, 'B', 0}); // 3,100 bytes
    writeBytes(file, bytes);
    ASSERT_TRUE(list.loadMacroList());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.macro(1), macroNamed(u"AB"));
}

TEST_F(MacroListFixture, ActionCountAboveTheLimitIsClamped)
{
    MacroRecord r = macroNamed(u"Broken");
    r.actionCount = 5000;
    writeBytes(file, imageOf({r}));
    ASSERT_TRUE(list.loadMacroList());
    EXPECT_EQ(list.macro(0).actionCount, kMaxMacroActions);
}

TEST_F(MacroListFixture, MissingOrEmptyFileGivesAnEmptyList)
{
    list.append(macroNamed(u"Stale"));
    EXPECT_TRUE(list.loadMacroList());
    EXPECT_TRUE(list.empty());
    writeBytes(file, {});
    EXPECT_TRUE(list.loadMacroList());
    EXPECT_TRUE(list.empty());
}

// Stores that cannot be read, one after another: each is moved aside before a save could
// replace it, no copy overwrites an earlier one, and none hangs the load.
TEST_F(MacroListFixture, EveryUnusableFileIsMovedAsideAndEveryCopyKept)
{
    const std::uintmax_t tooLarge = kMaxStoredMacros * macro_record_layout::kSize + 1;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a sparse file past the limit", [&] { std::ofstream(file, std::ios::binary); fs::resize_file(file, tooLarge); }},
    };
    std::vector<fs::path> copies;
    for (const auto& [what, make] : cases) {
        make();
        std::string error;
        EXPECT_FALSE(list.loadMacroList(&error)) << what;
        EXPECT_NE(error, "") << what;
        EXPECT_TRUE(list.empty()) << what;
        copies.push_back(list.movedAside());
        EXPECT_TRUE(list.saveMacroList()) << what;
        fs::remove(file);
    }
    const auto aside = [&](const char* suffix) { return fs::path(file.string() + suffix); };
    EXPECT_EQ(copies, (std::vector<fs::path>{aside(".bad"), aside(".bad.1"), aside(".bad.2")}));
    EXPECT_TRUE(fs::is_directory(aside(".bad") / "inside"));
    EXPECT_TRUE(fs::is_fifo(aside(".bad.1")));
    EXPECT_EQ(fs::file_size(aside(".bad.2")), tooLarge);
}

TEST_F(MacroListFixture, AReaderLeavesAnUnusableFileWhereItIs)
{
    fs::create_directories(file / "inside");
    std::string error;
    EXPECT_FALSE(list.loadMacroList(&error, MacroList::Unusable::Leave));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_TRUE(list.movedAside().empty());
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

TEST_F(MacroListFixture, SaveWritesTheRecordsBackToBack)
{
    const std::vector<MacroRecord> records{macroNamed(u"One", {press(4, 10), release(4, 200)}), macroNamed(u"Two")};
    for (const auto& r : records)
        list.append(r);
    ASSERT_TRUE(list.saveMacroList());
    EXPECT_EQ(readBytes(file), imageOf(records));

    MacroList again(test::diskFiles(), file);
    ASSERT_TRUE(again.loadMacroList());
    EXPECT_EQ(again.macros(), records);

    // Deleting every macro leaves an empty file, not the old one.
    ASSERT_TRUE(list.remove(1));
    ASSERT_TRUE(list.remove(0));
    EXPECT_FALSE(list.remove(0));
    ASSERT_TRUE(list.saveMacroList());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(MacroListFixture, SaveCreatesTheStoreFolder)
{
    fs::remove_all(file.parent_path());
    give({u"One"});
    ASSERT_TRUE(list.saveMacroList());
    EXPECT_EQ(readBytes(file), imageOf({macroNamed(u"One")}));
}

TEST(MacroListFile, LivesInTheStoreFolderOfTheDataFolder)
{
    TempDir data;
    EXPECT_EQ(MacroList::filePathIn(test::diskFiles(), data.path()), data / "ms_5" / "macro.data");
    EXPECT_TRUE(fs::is_directory(data / "ms_5"));
}

TEST_F(MacroListFixture, AddMacroNumbersTheDefaultNameAndSaves)
{
    const AddedMacro first = list.addMacro(u"Macro");
    EXPECT_EQ(first.index, 0u);
    EXPECT_TRUE(first.saved);
    EXPECT_EQ(list.macro(0), macroNamed(u"Macro1"));
    EXPECT_EQ(readBytes(file), imageOf({macroNamed(u"Macro1")}));

    // The user has already given the second macro the third default name, in small letters.
    list.append(macroNamed(u"macro3"));
    const AddedMacro third = list.addMacro(u"Macro");
    EXPECT_EQ(third.index, 2u);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Macro1", u"macro3", u"Macro3_1"}));
    MacroList reloaded(test::diskFiles(), file);
    ASSERT_TRUE(reloaded.loadMacroList());
    EXPECT_EQ(reloaded.macros(), list.macros());
}

TEST_F(MacroListFixture, AddMacroKeepsALongDefaultNameInsideTheField)
{
    const std::u16string text = u"Enregistrement n\u00b0 macro"; // 23 units
    ASSERT_EQ(text.size(), kMaxMacroNameLength);
    list.append(macroNamed(text)); // what text + "2" is cut to
    list.addMacro(text);
    const std::u16string added = macroName(list.macro(1));
    EXPECT_EQ(added, text.substr(0, 21) + u"_1");
    EXPECT_EQ(list.macro(1).name.back(), 0);
}

TEST_F(MacroListFixture, NamesAreComparedIgnoringCase)
{
    give({u"FIRE", u"\u00c9clair"});
    EXPECT_TRUE(list.macroNameExists(u"fire"));
    EXPECT_TRUE(list.macroNameExists(u"\u00e9CLAIR"));
    EXPECT_FALSE(list.macroNameExists(u"fir"));
    EXPECT_EQ(list.findMacro(u"\u00e9clair"), std::optional<std::size_t>(1));
    EXPECT_EQ(list.findMacro(u"Eclair"), std::nullopt);
}

TEST_F(MacroListFixture, UniqueNamesFitTheField)
{
    const std::u16string full23 = u"ABCDEFGHIJKLMNOPQRSTUVW";
    const std::u16string smile = u"\U0001F600";
    give({u"Fire", u"fire_1", full23, u"Nine", u"nine_1", u"Nine_2", u"Nine_3", u"Nine_4", u"Nine_5", u"Nine_6",
          u"Nine_7", u"Nine_8", u"Nine_9", u"TTTTTTTTTTTTTTTTTTTT_9", std::u16string(20, u'a') + smile + u"b"});
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Other", u"Other"},
        {u"FIRE", u"FIRE_2"},
        {full23, u"ABCDEFGHIJKLMNOPQRSTU_1"},
        {full23 + u"XYZ", u"ABCDEFGHIJKLMNOPQRSTU_1"}, // cut to the field first, then taken
        {u"ABCDEFGHIJKLMNOPQRSTUVWx", u"ABCDEFGHIJKLMNOPQRSTU_1"},
        {u"Nine", u"Nine_10"},
        {u"TTTTTTTTTTTTTTTTTTTT_9", u"TTTTTTTTTTTTTTTTTTTT__1"},
        {std::u16string(20, u'a') + smile + u"b", std::u16string(20, u'a') + u"_1"}, // the pair goes whole
    };
    for (const auto& [name, expected] : cases) {
        const std::u16string unique = list.makeUniqueMacroName(name);
        EXPECT_EQ(unique, expected);
        EXPECT_LE(unique.size(), kMaxMacroNameLength);
    }
}

TEST_F(MacroListFixture, ImportedMacroKeepsItsFieldsAndGetsAFreeName)
{
    MacroRecord exported = macroNamed(u"Combo", {press(0x04, 50), move(10, -10, 200), release(0x04, 10)});
    exported.importedRepeat = 7;
    exported.actions[100] = press(0x05, 1); // beyond the count, kept all the same
    list.append(exported);

    EXPECT_EQ(list.importMacro(exported).index, 1u);
    list.importMacro(exported);
    MacroRecord small = exported;
    setMacroName(small, u"combo");
    list.importMacro(small);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"Combo", u"Combo_1", u"Combo_2", u"combo_3"}));
    for (std::size_t i = 1; i < list.size(); ++i) {
        MacroRecord expected = exported;
        expected.name = list.macro(i).name;
        EXPECT_EQ(list.macro(i), expected);
    }
    const AddedMacro fresh = list.importMacro(macroNamed(u"New"));
    EXPECT_TRUE(fresh.saved);
    EXPECT_EQ(macroName(list.macro(fresh.index)), u"New");
    EXPECT_EQ(readBytes(file), imageOf(list.macros()));
}

TEST_F(MacroListFixture, SaveIntoAFileWhereTheFolderShouldBeFails)
{
    fs::remove_all(file.parent_path());
    writeBytes(file.parent_path(), {1, 2, 3});
    give({u"One"});
    std::string error;
    EXPECT_FALSE(list.saveMacroList(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readBytes(file.parent_path()), (std::vector<std::uint8_t>{1, 2, 3}));

    const AddedMacro added = list.addMacro(u"Macro");
    EXPECT_FALSE(added.saved);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"One", u"Macro2"}));
}

using test::FileSizeLimit;

TEST_F(MacroListFixture, FailedSaveKeepsTheOldFile)
{
    const std::vector<std::uint8_t> old = imageOf({macroNamed(u"Old")});
    writeBytes(file, old);
    give({u"One", u"Two", u"Three"});
    std::string error;
    bool saved = true;
    {
        FileSizeLimit limit(4096);
        saved = list.saveMacroList(&error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
    // No half-written temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace kestrova
