#include <gtest/gtest.h>

#include "macro_test_data.h"
#include "macros/macro_file.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

using namespace test;
namespace fs = std::filesystem;

MacroRecord sampleMacro()
{
    MacroRecord r = macroNamed(u"Dash\u00e9", {press(0x1A, 30), move(-999, 12, 200), release(0x1A, 128)});
    r.importedRepeat = 3;
    r.actions[150] = press(0x2C, 5); // beyond the count: kept as it is
    r.actions[0].reserved3 = 0x7F;
    return r;
}

TEST(MacroFile, WritesTheRecordImageAndReadsItBack)
{
    TempDir dir;
    const fs::path path = dir / "dash.macro";
    const MacroRecord macro = sampleMacro();
    ASSERT_TRUE(writeMacroFile(test::diskFiles(), path, macro));

    const std::vector<std::uint8_t> bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 3096u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<std::uint8_t>{'D', 0, 'a', 0, 's', 0, 'h', 0, 0xE9, 0, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 48, bytes.begin() + 56),
              (std::vector<std::uint8_t>{3, 0, 0, 0, 3, 0, 0, 0}));
    // The movement, second action: code, kind, delay, x, y.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 72, bytes.begin() + 88),
              (std::vector<std::uint8_t>{0, 246, 0, 0, 200, 0, 0, 0, 0x19, 0xFC, 0xFF, 0xFF, 12, 0, 0, 0}));
    EXPECT_EQ(bytes[56 + 3], 0x7F);

    const auto read = readMacroFile(test::diskFiles(), path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, macro);
}

TEST(MacroFile, OverwritesAnOldFile)
{
    TempDir dir;
    const fs::path path = dir / "old.macro";
    writeBytes(path, std::vector<std::uint8_t>(5000, 0xAA));
    ASSERT_TRUE(writeMacroFile(test::diskFiles(), path, macroNamed(u"New")));
    EXPECT_EQ(readBytes(path), imageOf({macroNamed(u"New")}));
}

TEST(MacroFile, RefusesWhatIsNotOneRecord)
{
    TempDir dir;
    const std::vector<std::uint8_t> one = imageOf({sampleMacro()});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"garbage", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", std::vector<std::uint8_t>(one.begin(), one.end() - 1)},
        {"oversized", [&] { auto b = one; b.push_back(0); return b; }()},
        {"two records", imageOf({sampleMacro(), sampleMacro()})},
    };
    for (const Case& c : cases) {
        const fs::path path = dir / (std::string(c.name) + ".macro");
        writeBytes(path, c.bytes);
        std::string error;
        EXPECT_FALSE(readMacroFile(test::diskFiles(), path, &error).has_value()) << c.name;
        EXPECT_NE(error.find("not a macro file"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(std::to_string(c.bytes.size()) + " bytes"), std::string::npos) << error;
    }
}

TEST(MacroFile, ReportsFilesThatCannotBeRead)
{
    TempDir dir;
    fs::create_directory(dir / "folder.macro");
    for (const fs::path& path : {dir / "missing.macro", dir / "folder.macro"}) {
        std::string error;
        EXPECT_FALSE(readMacroFile(test::diskFiles(), path, &error).has_value()) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

TEST(MacroFile, ClampsAnActionCountAboveTheLimit)
{
    TempDir dir;
    MacroRecord r = sampleMacro();
    r.actionCount = 0xFFFFFFFF;
    writeBytes(dir / "big.macro", imageOf({r}));
    const auto read = readMacroFile(test::diskFiles(), dir / "big.macro");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->actionCount, kMaxMacroActions);
    EXPECT_EQ(read->actions, r.actions);
}

TEST(MacroFile, WriteFailureIsReported)
{
    TempDir dir;
    std::string error;
    EXPECT_FALSE(writeMacroFile(test::diskFiles(), dir / "no such folder" / "x.macro", sampleMacro(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

} // namespace
} // namespace kestrova
