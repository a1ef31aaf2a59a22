/*
 * Checks how a profile store reads, edits and writes its file, using real files in a temporary
 * folder. Tests build byte images by hand, put them on disk, load them through a store and compare
 * what a save writes back with the bytes expected. A file image is a fixed header, whose first
 * four bytes hold the selected position, followed by equally sized profile records. The later
 * tests fill a store in memory and check selection, removal and the naming of added or imported
 * profiles without loading a file.
 */
#include "profiles/profile_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "profile_test_support.h"
#include "profiles/profile_defaults.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using Image = std::vector<std::uint8_t>;

// Size of the part before the first record: the four selection bytes and the reserved area from
// offset 4 up to here.
constexpr std::size_t kHeader = 507704;
// Size of one profile record. A file with n whole profiles has kHeader + n * kRecord bytes, so one
// profile gives 507704 + 101540 = 609244.
constexpr std::size_t kRecord = 101540;

// Builds a file image by hand, independently of the store's own writer, so the two can be checked
// against each other. The records are appended as they are, whatever their length, which lets
// tests pass a truncated one.
Image storeFile(std::uint32_t selected, const std::vector<Image>& records)
{
    Image file(kHeader);
    // The selection is stored lowest byte first: 2 becomes 02 00 00 00.
    for (std::size_t i = 0; i < 4; ++i)
        file[i] = static_cast<std::uint8_t>(selected >> (8 * i));
    // Something other than zeros, to see that the reserved area travels unchanged.
    for (std::size_t i = 4; i < kHeader; ++i)
        file[i] = static_cast<std::uint8_t>(i * 5 % 253);
    for (const Image& r : records)
        file.insert(file.end(), r.begin(), r.end());
    return file;
}

// Replaces whatever the file held and creates its folder when missing. The stream closes on
// return, so the bytes are in the file before a store opens it.
void writeRaw(const fs::path& path, const Image& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A failed read gives an empty image, the same as an empty file, so a check needs a non-empty
// expectation to tell the two apart.
Image readRaw(const fs::path& path)
{
    auto bytes = readWholeFile(path, 100'000'000);
    return bytes ? *bytes : Image{};
}

// Names in list order, so comparing the result also checks the number and order of the profiles.
std::vector<std::u16string> namesOf(const ProfileStore& store)
{
    std::vector<std::u16string> names;
    for (const ProfileConfig& p : store.profiles())
        names.push_back(wideText(p.profileName));
    return names;
}

class ProfileStoreTest : public ::testing::Test {
protected:
    // Gives the path without creating anything: the folder is absent until a test or the store
    // makes it.
    fs::path file() const { return dir / "ms_5" / "pro.data"; }

    test::TempDir dir;
    test::ProfileTexts texts;
};

TEST_F(ProfileStoreTest, WithoutAFileStartsWithOneDefaultProfileAndSavesIt)
{
    ProfileStore store(test::diskFiles(), file());
    const ProfileStoreLoad result = store.load(texts);

    EXPECT_FALSE(result.fromFile);
    // A missing file is the normal first start, so no error is reported.
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(namesOf(store), std::vector<std::u16string>{u"Profile 1"});
    EXPECT_EQ(store.selectedProfile(), 0u);
    EXPECT_EQ(store.selectedRecord().currentStage, 1);

    // No save() was called here: load() itself has written the default profile.
    const Image saved = readRaw(file());
    // Must stop the test on failure, since the iterator arithmetic below needs at least a whole
    // header, and the record comparison needs exactly one record after it.
    ASSERT_EQ(saved.size(), 609244u);
    EXPECT_TRUE(std::all_of(saved.begin(), saved.begin() + kHeader, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(saved.begin() + kHeader, saved.end(), profileImage(defaultProfile(u"Profile 1")).begin()));
}

TEST_F(ProfileStoreTest, FilePathInCreatesTheStoreFolder)
{
    const fs::path path = ProfileStore::filePathIn(test::diskFiles(), dir.path());
    EXPECT_TRUE(fs::is_directory(dir / "ms_5"));
    EXPECT_EQ(path.filename(), "pro.data");
    EXPECT_EQ(path.parent_path().filename(), "ms_5");
}

TEST_F(ProfileStoreTest, LoadsAndSavesTheFileByteForByte)
{
    // Three records of differing patterns, so a record that is swapped, shifted or normalised on
    // the way shows up in the comparison.
    const Image original = storeFile(2, {test::patternRecord(u"Alpha", 1), test::patternRecord(u"Beta", 2),
                                         test::patternRecord(u"Gamma", 3)});
    ASSERT_EQ(original.size(), 812324u);
    writeRaw(file(), original);

    ProfileStore store(test::diskFiles(), file());
    const ProfileStoreLoad result = store.load(texts);
    EXPECT_TRUE(result.fromFile);
    EXPECT_EQ(result.droppedBytes, 0u);
    EXPECT_EQ(namesOf(store), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
    EXPECT_EQ(store.selectedProfile(), 2u);

    // With the original gone, the comparison below can succeed only on bytes that save() wrote.
    fs::remove(file());
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readRaw(file()), original);
}

// The store keeps its reserved area only up to the trailing zeros; what it writes back must still
// be the whole area as found, also into a buffer that held other bytes before.
TEST_F(ProfileStoreTest, AReservedAreaEndingInZerosIsHandedBackWhole)
{
    struct Case {
        const char* what;
        std::vector<std::size_t> setBytes; // offsets in the file, inside the reserved area
    };
    // The position of the last non-zero byte decides how much the store keeps: nothing, a single
    // byte, a long part with zeros after it, or the whole area with nothing to trim.
    const std::vector<Case> cases = {
        {"all zeros", {}},
        {"a byte at its start", {4}},
        {"bytes at its start and in its middle", {5, 6, 250'000}},
        {"its last byte", {kHeader - 1}},
    };
    for (const Case& c : cases) {
        Image original = storeFile(0, {test::patternRecord(u"Alpha", 1)});
        // Clears the pattern that storeFile() put there, starting at 4 to leave the selection
        // bytes alone.
        std::fill(original.begin() + 4, original.begin() + kHeader, std::uint8_t{0});
        for (const std::size_t at : c.setBytes)
            original[at] = 0xA5;
        writeRaw(file(), original);

        ProfileStore store(test::diskFiles(), file());
        ASSERT_TRUE(store.load(texts).fromFile) << c.what;
        // Filled with a value that the reserved area never holds here, so a byte the store fails
        // to overwrite, such as a trimmed zero, is noticed.
        Image buffer(original.size(), 0xEE);
        store.writeFileImageInto(buffer);
        EXPECT_EQ(buffer, original) << c.what;
        fs::remove(file());
        ASSERT_TRUE(store.save()) << c.what;
        EXPECT_EQ(readRaw(file()), original) << c.what;
    }
}

TEST_F(ProfileStoreTest, FilesWithoutAWholeProfileAreTreatedAsMissing)
{
    struct Case {
        const char* what;
        Image content;
        bool reported;
    };
    // The last case is one byte short of a complete record. An empty file holds nothing worth
    // keeping, so it alone is neither reported nor moved aside.
    const std::vector<Case> cases = {
        {"empty", Image{}, false},
        {"shorter than the header", Image(100, 7), true},
        {"header only", storeFile(0, {}), true},
        {"header and part of a record", storeFile(0, {Image(kRecord - 1, 9)}), true},
    };
    for (const Case& c : cases) {
        writeRaw(file(), c.content);
        ProfileStore store(test::diskFiles(), file());
        const ProfileStoreLoad result = store.load(texts);
        EXPECT_FALSE(result.fromFile) << c.what;
        EXPECT_EQ(!result.error.empty(), c.reported) << c.what << ": " << result.error;
        EXPECT_EQ(namesOf(store), std::vector<std::u16string>{u"Profile 1"}) << c.what;
        // The default has already been saved in place of the unusable file, as one header and one
        // record.
        EXPECT_EQ(readRaw(file()).size(), kHeader + kRecord) << c.what;
        // Whatever the old file held is kept beside the new one.
        fs::path aside = file();
        // Appends to the file name without a separator, giving pro.data.bad in the same folder.
        aside += ".bad";
        if (c.content.empty()) {
            EXPECT_TRUE(result.movedAside.empty()) << c.what;
        } else {
            EXPECT_EQ(result.movedAside, aside) << c.what;
            EXPECT_EQ(readRaw(aside), c.content) << c.what;
        }
        // Frees the name for the next case; otherwise its copy would get a numbered suffix.
        // Removing a path that does not exist, as after the empty case, is no error.
        fs::remove(aside);
    }
}

TEST_F(ProfileStoreTest, DropsAShortLastRecord)
{
    Image content = storeFile(1, {test::patternRecord(u"A", 1), test::patternRecord(u"B", 2)});
    // 500 bytes are far less than a record, so they cannot count as a third profile.
    content.resize(content.size() + 500, 0x55);
    writeRaw(file(), content);

    ProfileStore store(test::diskFiles(), file());
    const ProfileStoreLoad result = store.load(texts);
    EXPECT_TRUE(result.fromFile);
    EXPECT_EQ(result.droppedBytes, 500u);
    EXPECT_EQ(namesOf(store), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(store.selectedProfile(), 1u);

    ASSERT_TRUE(store.save());
    // Back to the two whole records: the save must not carry the incomplete tail along.
    content.resize(content.size() - 500);
    EXPECT_EQ(readRaw(file()), content);
}

TEST_F(ProfileStoreTest, AStoredSelectionOutsideTheListFallsBackToTheFirstProfile)
{
    // With three profiles the valid positions are 0 to 2. 3 is the first one outside, and
    // 0xFFFFFFFF would turn into -1 if it were handled as a signed number.
    for (std::uint32_t stored : {3u, 4u, 0xFFFFFFFFu}) {
        writeRaw(file(), storeFile(stored, {test::patternRecord(u"A", 1), test::patternRecord(u"B", 2),
                                            test::patternRecord(u"C", 3)}));
        ProfileStore store(test::diskFiles(), file());
        store.load(texts);
        EXPECT_EQ(store.selectedProfile(), 0u) << stored;
        EXPECT_EQ(wideText(store.selectedRecord().profileName), u"A") << stored;
    }
}

TEST_F(ProfileStoreTest, AnUnreadablePathIsMovedAsideBeforeTheDefaultIsSaved)
{
    // Creates pro.data itself as a folder too. The entry inside makes it non-empty and lets the
    // check below recognise it after the move.
    fs::create_directories(file() / "inside"); // a folder where the file should be
    ProfileStore store(test::diskFiles(), file());
    const ProfileStoreLoad result = store.load(texts);
    EXPECT_FALSE(result.fromFile);
    EXPECT_NE(result.error.find("folder"), std::string::npos) << result.error;
    EXPECT_EQ(namesOf(store), std::vector<std::u16string>{u"Profile 1"});
    EXPECT_TRUE(fs::is_directory(result.movedAside / "inside"));
    EXPECT_EQ(readRaw(file()).size(), kHeader + kRecord);
}

// A second unusable store after the first (at a later start) keeps the first one's copy; a pipe
// in the store's place is refused without waiting for a writer.
TEST_F(ProfileStoreTest, EachUnusableStoreIsKeptBesideTheEarlierOnes)
{
    // The functions run later, one per round. The first also creates the store folder, which
    // mkfifo needs, so the pipe cannot come first.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"part of a record", [&] { writeRaw(file(), storeFile(0, {Image(kRecord - 1, 9)})); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); }},
        {"shorter than the header", [&] { writeRaw(file(), Image(100, 7)); }},
    };
    std::vector<fs::path> copies;
    for (const auto& [what, make] : cases) {
        // Clears the default saved by the round before; mkfifo fails if the path already exists.
        fs::remove(file());
        make();
        ProfileStore store(test::diskFiles(), file());
        const ProfileStoreLoad result = store.load(texts);
        EXPECT_FALSE(result.fromFile) << what;
        EXPECT_NE(result.error, "") << what;
        copies.push_back(result.movedAside);
        EXPECT_EQ(readRaw(file()).size(), kHeader + kRecord) << what << ": the default is saved";
    }
    const auto aside = [&](const char* suffix) { return fs::path(file().string() + suffix); };
    // The first copy gets the plain suffix and later ones a counter, in the order in which the
    // stores were found unusable.
    EXPECT_EQ(copies, (std::vector<fs::path>{aside(".bad"), aside(".bad.1"), aside(".bad.2")}));
    EXPECT_EQ(readRaw(aside(".bad")).size(), kHeader + kRecord - 1);
    EXPECT_TRUE(fs::is_fifo(aside(".bad.1")));
    EXPECT_EQ(readRaw(aside(".bad.2")), Image(100, 7));
}

// A store kept elsewhere behind a link stays linked: saves go to the link's target.
TEST_F(ProfileStoreTest, ALinkedStoreIsWrittenThroughTheLink)
{
    const fs::path target = dir / "synced" / "pro.data";
    fs::create_directories(target.parent_path());
    fs::create_directories(file().parent_path());
    // The link dangles at this point: the target's folder exists, but the target file does not.
    fs::create_symlink(target, file());
    ProfileStore store(test::diskFiles(), file());
    store.load(texts); // none there yet: the default is saved through the link
    store.addDefaultProfile(texts);
    ASSERT_TRUE(store.save());
    // Renaming a finished file over the link's own path would replace the link by a regular file;
    // this catches that.
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(readRaw(target).size(), kHeader + 2 * kRecord);

    ProfileStore again(test::diskFiles(), file());
    EXPECT_TRUE(again.load(texts).fromFile);
    EXPECT_EQ(again.profileCount(), 2u);
}

TEST_F(ProfileStoreTest, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    ProfileStore store(test::diskFiles(), file());
    store.load(texts);
    const Image before = readRaw(file());
    // Together with the default from load() this makes four profiles, so the next save needs
    // kHeader + 4 * kRecord bytes.
    for (int i = 0; i < 3; ++i)
        store.addDefaultProfile(texts);

    std::string error;
    {
        // Room for two of the four records, so the write fails partway and not at its start. The
        // block ends the limit before the later save, which has to succeed.
        const test::FileSizeLimit limit(kHeader + 2 * kRecord);
        EXPECT_FALSE(store.save(&error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readRaw(file()), before);
    // No half-written temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);

    EXPECT_TRUE(store.save());
    EXPECT_EQ(readRaw(file()).size(), kHeader + 4 * kRecord);
}

// Kills during saves leave temporary files behind; a load removes those written before the
// program started and nothing else.
TEST_F(ProfileStoreTest, LoadRemovesTheLeftoversOfInterruptedSaves)
{
    writeRaw(file(), storeFile(0, {profileImage(defaultProfile(u"Kept"))}));
    const fs::path folder = file().parent_path();
    // An hour back puts the files clearly before the start of the test program, which is what
    // marks them as leftovers.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const fs::path leftovers[] = {folder / ".pro.data.a1B2c3", folder / ".pro.data.ZZ9zz9"};
    for (const fs::path& p : leftovers) {
        writeRaw(p, Image(100, 7));
        // Has to follow the write, which sets the time to now.
        fs::last_write_time(p, old);
    }
    // Not temporaries of this store, or written after the program started: they stay.
    const fs::path others[] = {folder / ".pro.data.a1B2c", folder / ".macro.data.a1B2c3", folder / "pro.data.bak",
                               folder / ".pro.data.fresh1"};
    // The first three are as old as the leftovers, so only their names can protect them: a suffix
    // one character short, another file's name, and no leading dot. The last has a matching name
    // and is protected by its time alone.
    for (const fs::path& p : others) {
        writeRaw(p, Image(100, 7));
        if (p.filename() != ".pro.data.fresh1")
            fs::last_write_time(p, old);
    }

    ProfileStore store(test::diskFiles(), file());
    store.load(texts);

    for (const fs::path& p : leftovers)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : others)
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_EQ(namesOf(store), std::vector<std::u16string>{u"Kept"});
}

TEST_F(ProfileStoreTest, SavingRecreatesAMissingStoreFolder)
{
    ProfileStore store(test::diskFiles(), file());
    store.load(texts);
    // Takes away the folder along with the file, after load() has already created both.
    fs::remove_all(dir / "ms_5");
    std::string error;
    EXPECT_TRUE(store.save(&error)) << error;
    EXPECT_EQ(readRaw(file()).size(), kHeader + kRecord);
}

TEST_F(ProfileStoreTest, FileImageIsWhatSaveWrites)
{
    ProfileStore store(test::diskFiles(), file());
    store.load(texts);
    store.addDefaultProfile(texts);
    // A selection other than 0 makes the first byte of the image differ from that of an untouched
    // header.
    ASSERT_TRUE(store.selectProfile(1));
    const Image image = store.fileImage();
    const fs::path copy = dir / "copy.data";
    ASSERT_TRUE(ProfileStore::writeFileImage(test::diskFiles(), copy, image));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readRaw(copy), readRaw(file()));
    EXPECT_EQ(image[0], 1);

    // A save sizes its buffer before taking the page's mutex and fills it under it; a profile
    // added or removed in between must still give the whole image of the list as it is then.
    for (const std::size_t madeFor : {std::size_t{0}, kHeader, image.size() + 3 * kRecord}) {
        Image buffer(madeFor, 0);
        store.writeFileImageInto(buffer);
        EXPECT_EQ(buffer, image) << "a buffer made for " << madeFor << " bytes";
    }
}

// Starts each test with the profiles A, B and C at positions 0 to 2. The store is never loaded, so
// no default profile precedes them.
class ProfileListTest : public ProfileStoreTest {
protected:
    void SetUp() override
    {
        for (const char16_t* name : {u"A", u"B", u"C"})
            store.appendProfile(defaultProfile(name));
    }
    // Initialised from dir, which is ready by then because base class members are constructed
    // first.
    ProfileStore store{test::diskFiles(), dir / "pro.data"};
};

TEST_F(ProfileStoreTest, RemovingKeepsTheSelectionOnARecordOfTheList)
{
    struct Case {
        std::size_t selected;
        std::size_t removed;
        std::u16string selectedAfter;
    };
    // Removing a record before the selected one shifts the selection down: with C selected at 2,
    // removing 0 leaves C at 1. Removing the selected last record moves the selection from 2 to 1,
    // since 2 no longer exists.
    const std::vector<Case> cases = {
        {2, 2, u"B"}, // the selected last one: the new last one
        {0, 0, u"B"}, // the selected first one: the one that moved up
        {2, 0, u"C"}, // an earlier one: the same record stays selected
        {0, 2, u"A"},
    };
    for (const Case& c : cases) {
        ProfileStore s(test::diskFiles(), dir / "x.data");
        for (const char16_t* name : {u"A", u"B", u"C"})
            s.appendProfile(defaultProfile(name));
        ASSERT_TRUE(s.selectProfile(c.selected));
        ASSERT_TRUE(s.removeProfile(c.removed));
        EXPECT_EQ(s.profileCount(), 2u);
        EXPECT_EQ(wideText(s.selectedRecord().profileName), c.selectedAfter)
            << "selected " << c.selected << ", removed " << c.removed;
    }
}

TEST_F(ProfileListTest, RefusesPositionsOutsideTheList)
{
    ASSERT_TRUE(store.selectProfile(1));
    // 3 equals the number of profiles, the first position outside. A refused call must leave both
    // the selection and the list as they were.
    EXPECT_FALSE(store.selectProfile(3));
    EXPECT_FALSE(store.removeProfile(3));
    EXPECT_EQ(store.selectedProfile(), 1u);
    EXPECT_EQ(store.profileCount(), 3u);
}

TEST_F(ProfileListTest, NamesAreComparedWithoutCaseAndMadeUniqueWithASuffix)
{
    EXPECT_TRUE(store.profileNameExists(u"a"));
    EXPECT_FALSE(store.profileNameExists(u"D"));
    store.appendProfile(defaultProfile(u"A_1"));
    // "a" collides with A and "a_1" with A_1, so 2 is the first free number. The result keeps the
    // case of the requested name.
    EXPECT_EQ(store.makeUniqueProfileName(u"a"), u"a_2");
    EXPECT_EQ(store.makeUniqueProfileName(u"D"), u"D");
}

TEST_F(ProfileListTest, ANewDefaultProfileIsNumberedAndMadeUnique)
{
    // Takes the name the next default would get: with four profiles in the list the new one is
    // number 5, and "Profile 5" counts as equal to this one.
    store.appendProfile(defaultProfile(u"profile 5"));
    const std::size_t at = store.addDefaultProfile(texts);
    EXPECT_EQ(at, 4u);
    EXPECT_EQ(wideText(store.profile(at).profileName), u"Profile 5_1");
    EXPECT_EQ(store.profile(at).buttons[9].functionCode, 22); // a default record
}

TEST_F(ProfileListTest, ImportedProfilesKeepTheirNameOrGetTheNextFreeSuffix)
{
    ProfileConfig exported = readProfileConfig(test::patternRecord(u"P1", 4));
    // The original occupies the plain name, so both imports below need a suffix.
    store.appendProfile(exported);
    const std::size_t first = store.appendImportedProfile(exported);
    const std::size_t second = store.appendImportedProfile(exported);
    EXPECT_EQ(wideText(store.profile(first).profileName), u"P1_1");
    EXPECT_EQ(wideText(store.profile(second).profileName), u"P1_2");
    // Everything but the name is imported as it was.
    ProfileConfig renamedBack = store.profile(second);
    // Copies the whole name field, including the units after the terminator, so that the image
    // comparison covers the rest of the record.
    renamedBack.profileName = exported.profileName;
    EXPECT_TRUE(sameImage(renamedBack, exported));

    ProfileConfig fresh = readProfileConfig(test::patternRecord(u"Fresh", 5));
    EXPECT_EQ(wideText(store.profile(store.appendImportedProfile(fresh)).profileName), u"Fresh");
}

TEST_F(ProfileListTest, NamesNeverOverflowTheirField)
{
    // A name filling all 100 units has no terminator; imported it is cut to 99 and terminated.
    ProfileConfig full = defaultProfile(u"");
    full.profileName.fill(u'x');
    const std::size_t at = store.appendImportedProfile(full);
    EXPECT_EQ(wideText(store.profile(at).profileName), std::u16string(99, u'x'));
    EXPECT_EQ(store.profile(at).profileName[99], 0);

    // A second one is taken: its base is shortened so that the suffixed name fits.
    const std::size_t again = store.appendImportedProfile(full);
    EXPECT_EQ(wideText(store.profile(again).profileName), std::u16string(47, u'x') + u"_1");
    // A name that already ends in a number gets the next one in its place; it does not become
    // "_1_1".
    EXPECT_EQ(store.makeUniqueProfileName(std::u16string(47, u'x') + u"_1"), std::u16string(47, u'x') + u"_2");
}

} // namespace
} // namespace kestrova
