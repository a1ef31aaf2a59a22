/*
 * Checks that a profile file is exactly one record image, with nothing before or after it. Raw
 * helpers bypass the functions under test, so a test can plant content of any length and look at
 * the bytes a write left. A refused read or failed write must return a false result and fill in
 * the error text, and a failed write must also leave the existing file and its folder as they
 * were.
 */
#include "profiles/profile_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/atomic_file.h"
#include "profile_test_support.h"
#include "profiles/profile_defaults.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using Image = std::vector<std::uint8_t>;

constexpr std::size_t kRecord = 101540;

void writeRaw(const fs::path& path, const Image& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be read gives an empty image, which fails a comparison with any record.
Image readRaw(const fs::path& path)
{
    auto bytes = readWholeFile(path, 100'000'000);
    return bytes ? *bytes : Image{};
}

TEST(ProfileFile, IsOneRecordImageThatReadsBackUnchanged)
{
    const test::TempDir dir;
    const Image image = test::patternRecord(u"P1", 9); // reserved fields and slots 19-24 not zero
    const ProfileConfig original = readProfileConfig(image);

    std::string error;
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), dir / "p1.pro", original, &error)) << error;
    // Compared with the source bytes and not with a parsed record, so reserved fields are covered
    // too.
    EXPECT_EQ(readRaw(dir / "p1.pro"), image);

    const auto read = readProfileFile(test::diskFiles(), dir / "p1.pro", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(sameImage(*read, original));
    EXPECT_EQ(wideText(read->profileName), u"P1");
}

TEST(ProfileFile, RefusesWhatIsNotExactlyOneRecord)
{
    const test::TempDir dir;
    struct Case {
        const char* what;
        std::optional<Image> content; // nothing: no file at all
        std::string errorMentions;
    };
    const Image record = test::patternRecord(u"X", 1);
    Image longer = record;
    longer.push_back(0);
    // The length must be exact; a whole multiple is not enough, as two records (2 * 101540 =
    // 203080 bytes) are refused. The store file case is 507704 + 101540 = 609244 bytes.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "cannot open"},
        {"empty", Image{}, "holds 0 bytes"},
        {"truncated", Image(record.begin(), record.end() - 1), "holds 101539 bytes"},
        {"one byte too long", longer, "holds 101541 bytes"},
        {"garbage length", Image(7, 0xEE), "holds 7 bytes"},
        {"two records", Image(2 * kRecord, 1), "holds 203080 bytes"},
        {"a whole store file", Image(507704 + kRecord, 0), "holds 609244 bytes"},
    };
    for (const Case& c : cases) {
        // Each case has a file name of its own, so the missing one really finds nothing at its
        // path.
        const fs::path path = dir / (std::string(c.what) + ".pro");
        if (c.content)
            writeRaw(path, *c.content);
        std::string error;
        EXPECT_FALSE(readProfileFile(test::diskFiles(), path, &error)) << c.what;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(path.string()), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ProfileFile, RefusesAFolder)
{
    const test::TempDir dir;
    fs::create_directory(dir / "folder.pro");
    std::string error;
    EXPECT_FALSE(readProfileFile(test::diskFiles(), dir / "folder.pro", &error));
    EXPECT_FALSE(error.empty());
}

TEST(ProfileFile, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const test::TempDir dir;
    const fs::path path = dir / "work.pro";
    const Image old = test::patternRecord(u"Old", 2);
    writeRaw(path, old);

    std::string error;
    {
        // Half a record is 50770 bytes, so the new file cannot be completed. The inner block
        // confines the limit to this one call.
        const test::FileSizeLimit limit(kRecord / 2);
        EXPECT_FALSE(writeProfileFile(test::diskFiles(), path, defaultProfile(u"New"), &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readRaw(path), old);
    // One entry in the folder means the failed write left no partial file beside the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // Otherwise the message from the first failure would satisfy the last check.
    error.clear();
    EXPECT_FALSE(writeProfileFile(test::diskFiles(), dir / "no such folder" / "x.pro", defaultProfile(u"New"), &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace kestrova
