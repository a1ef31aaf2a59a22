#include "profiles/profile_operations.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "protocol/button_functions.h"
#include "profile_ops_rig.h"
#include "support/file_size_limit.h"
#include "profiles/profile_defaults.h"

#include <mutex>
#include <thread>

namespace kestrova {
namespace {

using test::namesIn;
using ::testing::ElementsAre;

class ProfileOperations : public test::ProfileOpsTest {};

TEST_F(ProfileOperations, AddAppendsADefaultProfileMakesItCurrentAndKeepsItOnDisk)
{
    makeProfiles({u"Game", u"Work"});

    const ProfileOperationResult r = addProfile(profiles, u"Office");

    EXPECT_TRUE(r.done);
    EXPECT_FALSE(r.message);
    EXPECT_EQ(r.listChange, ProfileListChange::Append);
    EXPECT_EQ(r.entry, 2u);
    EXPECT_EQ(r.entryText, u"Office");
    EXPECT_EQ(r.selectEntry, 2u);
    EXPECT_TRUE(r.refreshView);
    EXPECT_TRUE(r.requestApply);

    const auto snapshot = profiles.takeSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->selectedProfile, 2u);
    EXPECT_TRUE(snapshot->fullApply);
    auto expected = std::make_unique<ProfileConfig>(defaultProfile(u"Office"));
    EXPECT_TRUE(sameImage(snapshot->selected, *expected));

    const auto disk = storeOnDisk();
    EXPECT_THAT(namesIn(*disk), ElementsAre(u"Game", u"Work", u"Office"));
    EXPECT_EQ(disk->selectedProfile(), 2u);
}

TEST_F(ProfileOperations, AFailedBackgroundSaveIsReportedAndTheNextSaveWritesTheChange)
{
    makeProfiles({u"Game"});
    const auto before = fileBytes(storeFile);
    std::vector<std::string> failures;
    profiles.setSaveFailureHandler([&](const std::string& error) { failures.push_back(error); });

    {
        // Too small for a store of two profiles.
        const test::FileSizeLimit limit(before.size() + 16);
        EXPECT_TRUE(addProfile(profiles, u"Office").done);
        profiles.flushSaves();
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].empty());
    EXPECT_EQ(fileBytes(storeFile), before);

    EXPECT_TRUE(renameProfile(profiles, u"Travel").done);
    EXPECT_THAT(namesIn(*storeOnDisk()), ElementsAre(u"Game", u"Travel"));
    EXPECT_EQ(failures.size(), 1u);
}

struct NameRefusal {
    const char* label;
    std::u16string name;
    std::string_view textKey;
};
void PrintTo(const NameRefusal& c, std::ostream* os) { *os << c.label; }

class AddRefusals : public ProfileOperations, public ::testing::WithParamInterface<NameRefusal> {};

TEST_P(AddRefusals, RefusedNamesChangeNothing)
{
    makeProfiles({u"Game"});
    const auto before = fileBytes(storeFile);

    const ProfileOperationResult r = addProfile(profiles, GetParam().name);

    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, warningBox(GetParam().textKey));
    EXPECT_FALSE(r.requestApply);
    EXPECT_THAT(names(), ElementsAre(u"Game"));
    EXPECT_FALSE(profiles.fullApply());
    EXPECT_EQ(fileBytes(storeFile), before);
}

INSTANTIATE_TEST_SUITE_P(Names, AddRefusals,
                         ::testing::Values(NameRefusal{"empty", u"", "warn_name_1_text"},
                                           NameRefusal{"other_case", u"GAME", "warn_name_2_text"},
                                           NameRefusal{"too_long", std::u16string(100, u'x'), "warn_name_3_text"}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

struct DeleteCase {
    std::size_t selected;
    std::vector<std::u16string> left;
    std::u16string current;
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << "selected " << c.selected; }

class DeleteCases : public ProfileOperations, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteCases, TheProfileAtTheSamePositionOrTheNewLastBecomesCurrent)
{
    makeProfiles({u"A", u"B", u"C"});
    select(GetParam().selected);

    const ProfileOperationResult r = deleteProfile(profiles);

    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.listChange, ProfileListChange::Remove);
    EXPECT_EQ(r.entry, GetParam().selected);
    EXPECT_TRUE(r.refreshView);
    EXPECT_TRUE(r.requestApply);
    EXPECT_EQ(names(), GetParam().left);
    ASSERT_TRUE(r.selectEntry);
    EXPECT_EQ(names().at(*r.selectEntry), GetParam().current);
    EXPECT_EQ(wideText(current()->profileName), GetParam().current);
    EXPECT_TRUE(profiles.fullApply());
    EXPECT_EQ(namesIn(*storeOnDisk()), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Positions, DeleteCases,
                         ::testing::Values(DeleteCase{2, {u"A", u"B"}, u"B"}, DeleteCase{0, {u"B", u"C"}, u"B"},
                                           DeleteCase{1, {u"A", u"C"}, u"C"}));

TEST_F(ProfileOperations, TheOnlyProfileIsNotDeleted)
{
    makeProfiles({u"Only"});

    EXPECT_EQ(deleteRefusal(profiles), warningBox("one_profile_text"));
    const ProfileOperationResult r = deleteProfile(profiles);

    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, warningBox("one_profile_text"));
    EXPECT_FALSE(r.requestApply);
    EXPECT_THAT(names(), ElementsAre(u"Only"));
    EXPECT_FALSE(profiles.fullApply());
}

TEST_F(ProfileOperations, DeleteIsAllowedWithTwoProfiles)
{
    makeProfiles({u"A", u"B"});
    EXPECT_FALSE(deleteRefusal(profiles));
}

TEST_F(ProfileOperations, RenameSavesAtOnceAndSendsNothing)
{
    makeProfiles({u"Game", u"Work"});
    select(1);

    const ProfileOperationResult r = renameProfile(profiles, u"Office");

    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.listChange, ProfileListChange::Rename);
    EXPECT_EQ(r.entry, 1u);
    EXPECT_EQ(r.entryText, u"Office");
    EXPECT_FALSE(r.requestApply);
    EXPECT_FALSE(r.refreshView);
    EXPECT_FALSE(profiles.fullApply());
    EXPECT_THAT(namesIn(*storeOnDisk()), ElementsAre(u"Game", u"Office"));
}

TEST_F(ProfileOperations, RenameRefusesTakenNamesIncludingTheProfilesOwn)
{
    makeProfiles({u"Game", u"Work"});
    select(1);
    for (const std::u16string name : {u"Work", u"game", u"WORK"}) {
        const ProfileOperationResult r = renameProfile(profiles, name);
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.message, warningBox("warn_name_2_text"));
    }
    EXPECT_THAT(names(), ElementsAre(u"Game", u"Work"));
}

TEST_F(ProfileOperations, RenameAcceptsNinetyNineUnitsAndRefusesOneMore)
{
    makeProfiles({u"Game"});
    EXPECT_EQ(renameProfile(profiles, std::u16string(100, u'n')).message, warningBox("warn_name_3_text"));
    EXPECT_THAT(names(), ElementsAre(u"Game"));

    const std::u16string longest(99, u'n');
    EXPECT_TRUE(renameProfile(profiles, longest).done);
    EXPECT_THAT(namesIn(*storeOnDisk()), ElementsAre(longest));
}

TEST_F(ProfileOperations, RestoreKeepsTheNameAndReturnsTheButtonsToTheirDefaults)
{
    makeProfiles({u"Game", u"Work"});
    select(1);
    profiles.withLock([](ProfileStore& store, ProfileConfig&) {
        ProfileConfig& work = store.selectedRecord();
        work.lightMode = 9;
        work.dpiValue[0] = 300;
        buttonSlot(work, 1).functionCode = kFunctionMacro;
        buttonSlot(work, 3).functionCode = kFunctionShortcut;
        buttonSlot(work, 3).shortcutKey = 0x04;
    });

    const ProfileOperationResult r = restoreProfile(profiles);

    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.refreshView);
    EXPECT_TRUE(r.requestApply);
    EXPECT_TRUE(profiles.fullApply());
    auto expected = std::make_unique<ProfileConfig>(defaultProfile(u"Work"));
    EXPECT_TRUE(sameImage(*current(), *expected));
    EXPECT_THAT(names(), ElementsAre(u"Game", u"Work"));
}

TEST_F(ProfileOperations, SelectMakesTheProfileCurrentWithAFullApply)
{
    makeProfiles({u"A", u"B", u"C"});

    const ProfileOperationResult r = selectProfile(profiles, 2);

    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.selectEntry, 2u);
    EXPECT_TRUE(r.refreshView);
    EXPECT_TRUE(r.requestApply);
    const auto snapshot = profiles.takeSnapshot();
    EXPECT_EQ(snapshot->selectedProfile, 2u);
    EXPECT_TRUE(snapshot->fullApply);
}

TEST_F(ProfileOperations, SelectOutsideTheListChangesNothing)
{
    makeProfiles({u"A", u"B"});

    const ProfileOperationResult r = selectProfile(profiles, 2);

    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.requestApply);
    EXPECT_EQ(selected(), 0u);
    EXPECT_FALSE(profiles.fullApply());
}

TEST_F(ProfileOperations, ExportWritesExactlyTheCurrentRecord)
{
    makeProfiles({u"Game", u"Work"});
    select(1);
    profiles.withLock([](ProfileStore& store, ProfileConfig&) { store.selectedRecord().lightMode = 7; });
    const auto path = dir / "work.pro";

    const ProfileOperationResult r = exportProfile(profiles, path);
    // An edit made after the click is not in the file: the record was taken when asked.
    profiles.withLock([](ProfileStore& store, ProfileConfig&) { store.selectedRecord().lightMode = 3; });

    EXPECT_TRUE(r.done);
    EXPECT_FALSE(r.message);
    EXPECT_FALSE(r.requestApply);
    const auto bytes = fileBytes(path);
    EXPECT_EQ(bytes.size(), 101540u);
    auto expected = current();
    expected->lightMode = 7;
    EXPECT_EQ(bytes, profileImage(*expected));
    EXPECT_FALSE(profiles.fullApply());
}

// The store's files as the disk has them, noting which threads wrote.
class WriterThreads final : public StoreFiles {
public:
    bool writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                         std::string* error) const override
    {
        std::lock_guard lock(mutex);
        writers.push_back(std::this_thread::get_id());
        return test::diskFiles().writeAtomically(path, data, error);
    }
    std::optional<std::vector<std::uint8_t>> readWhole(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                       std::string* error) const override
    {
        return test::diskFiles().readWhole(path, maxBytes, error);
    }
    std::size_t removeLeftoverTemporaries(const std::filesystem::path& path) const override
    {
        return test::diskFiles().removeLeftoverTemporaries(path);
    }
    std::optional<MovedAside> moveAside(const std::filesystem::path& path, std::string* error) const override
    {
        return test::diskFiles().moveAside(path, error);
    }
    std::filesystem::path storeFolder(const std::filesystem::path& dataFolder) const override
    {
        return test::diskFiles().storeFolder(dataFolder);
    }
    mutable std::mutex mutex;
    mutable std::vector<std::thread::id> writers;
};

TEST(ProfileExport, TheFileIsWrittenOnTheSaverNotOnTheThreadThatAsksAndNotLostAtTheEnd)
{
    test::TempDir dir;
    test::OpsTexts texts;
    WriterThreads files;
    const auto path = dir / "game.pro";
    {
        SharedProfiles profiles(files, dir / "pro.data");
        profiles.load(texts);
        profiles.flushSaves();
        files.writers.clear(); // the default store that loading wrote
        EXPECT_TRUE(exportProfile(profiles, path).done);
    } // the profiles go at once, as at exit: the export is still written
    ASSERT_EQ(files.writers.size(), 1u);
    EXPECT_NE(files.writers[0], std::this_thread::get_id());
    EXPECT_EQ(std::filesystem::file_size(path), 101540u);
}

TEST_F(ProfileOperations, AFailedExportIsToldWithItsReasonAndLeavesNoFile)
{
    makeProfiles({u"Game"});
    std::vector<std::string> told;
    std::vector<std::string> logged;
    profiles.setSaveFailureHandler([&](const std::string& error) { logged.push_back(error); });
    const auto path = dir / "no such folder" / "game.pro";

    const ProfileOperationResult r =
        exportProfile(profiles, path, [&](const std::string& error) { told.push_back(error); });
    profiles.flushSaves();

    EXPECT_TRUE(r.done) << "asked for";
    EXPECT_FALSE(r.message) << "the window learns of the failure from the saver";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("no such folder"), std::string::npos) << told[0];
    EXPECT_EQ(logged, told);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ProfileExtension, IsAddedOnlyWhereTheNameHasNone)
{
    EXPECT_EQ(withProfileExtension("/home/u/game"), std::filesystem::path("/home/u/game.pro"));
    EXPECT_EQ(withProfileExtension("/home/u/game.PRO"), std::filesystem::path("/home/u/game.PRO"));
    EXPECT_EQ(withProfileExtension("/home/u/game.bak"), std::filesystem::path("/home/u/game.bak"));
}

} // namespace
} // namespace kestrova
