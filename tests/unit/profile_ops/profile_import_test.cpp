#include "profiles/profile_import.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fstream>

#include "protocol/button_functions.h"
#include "profile_ops_rig.h"
#include "profiles/profile_file.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

using test::namesIn;
using ::testing::ElementsAre;

MacroAction press(std::uint8_t code, std::uint16_t delay)
{
    MacroAction a;
    a.code = code;
    a.kind = ACTION_PRESS;
    a.delay = delay;
    return a;
}

MacroRecord macroNamed(std::u16string_view name, std::uint8_t code)
{
    MacroRecord m;
    setMacroName(m, name);
    m.actionCount = 1;
    m.actions[0] = press(code, 20);
    return m;
}

// Everything but the 200 name bytes.
std::vector<std::uint8_t> settingsOf(const ProfileConfig& p)
{
    auto image = profileImage(p);
    image.erase(image.begin(), image.begin() + 200);
    return image;
}

class ProfileImport : public test::ProfileOpsTest {
protected:
    std::filesystem::path exportCurrent(const char* file)
    {
        const auto path = dir / file;
        EXPECT_TRUE(exportProfile(profiles, path).done);
        profiles.flushSaves(); // the file is written in the background
        return path;
    }

    void writeFile(const std::filesystem::path& path, const ProfileConfig& record)
    {
        ASSERT_TRUE(writeProfileFile(test::diskFiles(), path, record));
    }
};

TEST_F(ProfileImport, ReimportingP1GivesP1_1ThenP1_2WithTheSameSettings)
{
    makeProfiles({u"P1"});
    profiles.withLock([](ProfileStore& store, ProfileConfig&) {
        store.selectedRecord().lightMode = 6;
        store.selectedRecord().dpiValue[2] = 77;
    });
    const auto original = current();
    const auto path = exportCurrent("p1.pro");

    const ProfileOperationResult first = importProfile(profiles, macros, path);

    EXPECT_TRUE(first.done);
    EXPECT_EQ(first.listChange, ProfileListChange::Append);
    EXPECT_EQ(first.entry, 1u);
    EXPECT_EQ(first.entryText, u"P1_1");
    EXPECT_EQ(first.selectEntry, 1u);
    EXPECT_TRUE(first.refreshView);
    EXPECT_TRUE(first.requestApply);
    EXPECT_EQ(selected(), 1u);
    EXPECT_TRUE(profiles.fullApply());
    EXPECT_EQ(settingsOf(*current()), settingsOf(*original));

    const ProfileOperationResult second = importProfile(profiles, macros, path);

    EXPECT_EQ(second.entryText, u"P1_2");
    EXPECT_EQ(second.selectEntry, 2u);
    EXPECT_THAT(names(), ElementsAre(u"P1", u"P1_1", u"P1_2"));
    const auto disk = storeOnDisk();
    EXPECT_THAT(namesIn(*disk), ElementsAre(u"P1", u"P1_1", u"P1_2"));
    EXPECT_EQ(disk->selectedProfile(), 2u);
}

TEST_F(ProfileImport, AFreeNameIsKept)
{
    makeProfiles({u"Game"});
    auto record = std::make_unique<ProfileConfig>(*current());
    setWideText(record->profileName, u"Travel");
    writeFile(dir / "travel.pro", *record);

    EXPECT_EQ(importProfile(profiles, macros, dir / "travel.pro").entryText, u"Travel");
    EXPECT_THAT(names(), ElementsAre(u"Game", u"Travel"));
}

TEST_F(ProfileImport, AMacroWhoseNameIsTakenIsRecreatedUnderASuffixedName)
{
    makeProfiles({u"Game"});
    const MacroRecord existing = macroNamed(u"M1", 0x04);
    macros.append(existing);
    ASSERT_TRUE(macros.saveMacroList());

    auto record = std::make_unique<ProfileConfig>(*current());
    setWideText(record->profileName, u"Shared");
    ButtonBinding& b3 = buttonSlot(*record, 3);
    b3.functionCode = kFunctionMacro;
    setWideText(b3.macroName, u"m1");
    b3.macroRepeat = 3;
    b3.macroMode = 1;
    b3.macroActionCount = 2;
    b3.macroActions[0] = press(0x05, 30);
    b3.macroActions[1] = press(0x06, 200);
    b3.macroListIndex = 7;
    writeFile(dir / "shared.pro", *record);

    const ProfileOperationResult r = importProfile(profiles, macros, dir / "shared.pro");

    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.macrosAdded, 1u);
    // macro.data holds both, once the background writes are done.
    EXPECT_EQ(fileBytes(macroFile).size(), 2 * macro_record_layout::kSize);
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros.macro(0), existing);
    const MacroRecord& made = macros.macro(1);
    EXPECT_EQ(macroName(made), u"m1_1");
    EXPECT_EQ(made.importedRepeat, 3u);
    EXPECT_EQ(made.actionCount, 2u);
    EXPECT_EQ(made.actions, b3.macroActions);

    const auto now = current();
    const ButtonBinding& imported = buttonSlot(*now, 3);
    EXPECT_EQ(wideText(imported.macroName), u"m1_1");
    EXPECT_EQ(imported.macroListIndex, 1);
    EXPECT_EQ(imported.macroRepeat, 3u);
    EXPECT_EQ(imported.macroMode, 1u);

    MacroList onDisk(test::diskFiles(), macroFile);
    ASSERT_TRUE(onDisk.loadMacroList());
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(macroName(onDisk.macro(1)), u"m1_1");
    // The profile that names the new macro is on disk as well.
    const auto disk = storeOnDisk();
    EXPECT_EQ(wideText(buttonSlot(disk->profile(1), 3).macroName), u"m1_1");
}

// Button slot as the page leaves it when the user picks a macro of the list.
void bindMacro(ProfileConfig& record, std::size_t slot, const MacroRecord& macro, std::int32_t index)
{
    ButtonBinding& b = buttonSlot(record, slot);
    b.functionCode = kFunctionMacro;
    b.macroName = macro.name;
    b.macroRepeat = 1;
    b.macroActionCount = static_cast<std::uint16_t>(macro.actionCount);
    b.macroActions = macro.actions;
    b.macroListIndex = index;
}

TEST_F(ProfileImport, TheProgramsOwnExportBringsBackTheMacrosItAlreadyHas)
{
    makeProfiles({u"Profile1"});
    macros.append(macroNamed(u"Other", 0x07));
    macros.append(macroNamed(u"Hello", 0x04));
    ASSERT_TRUE(macros.saveMacroList());
    profiles.withLock([&](ProfileStore& store, ProfileConfig&) {
        bindMacro(store.selectedRecord(), 3, macros.macro(1), 1);
        bindMacro(store.selectedRecord(), 7, macros.macro(1), 1);
    });
    const auto path = exportCurrent("profile1.pro");

    const ProfileOperationResult r = importProfile(profiles, macros, path);

    EXPECT_EQ(r.entryText, u"Profile1_1");
    EXPECT_EQ(r.macrosAdded, 0u);
    ASSERT_EQ(macros.size(), 2u) << "no Hello_1";
    const auto now = current();
    for (std::size_t slot : {3u, 7u}) {
        EXPECT_EQ(wideText(buttonSlot(*now, slot).macroName), u"Hello") << slot;
        EXPECT_EQ(buttonSlot(*now, slot).macroListIndex, 1) << slot;
    }
}

// Same name, other actions: a macro of its own. Two buttons that bring one such macro share it.
TEST_F(ProfileImport, AMacroThatDiffersIsCopiedOnceForAllItsButtons)
{
    makeProfiles({u"Game"});
    macros.append(macroNamed(u"Hello", 0x04));
    auto record = std::make_unique<ProfileConfig>(*current());
    const MacroRecord changed = macroNamed(u"Hello", 0x05);
    bindMacro(*record, 2, changed, 0);
    bindMacro(*record, 9, changed, 0);
    writeFile(dir / "changed.pro", *record);

    const ProfileOperationResult r = importProfile(profiles, macros, dir / "changed.pro");

    EXPECT_EQ(r.macrosAdded, 1u);
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macroName(macros.macro(1)), u"Hello_1");
    EXPECT_EQ(macros.macro(1).actions, changed.actions);
    const auto now = current();
    for (std::size_t slot : {2u, 9u}) {
        EXPECT_EQ(wideText(buttonSlot(*now, slot).macroName), u"Hello_1") << slot;
        EXPECT_EQ(buttonSlot(*now, slot).macroListIndex, 1) << slot;
    }
}

TEST_F(ProfileImport, OnlyMacroButtonsOneToEighteenAreRecreated)
{
    makeProfiles({u"Game"});
    auto record = std::make_unique<ProfileConfig>(*current());
    setWideText(record->profileName, u"Many");
    for (std::size_t slot : {1u, 18u, 19u}) {
        ButtonBinding& b = buttonSlot(*record, slot);
        b.functionCode = kFunctionMacro;
        setWideText(b.macroName, u"Slot" + std::u16string(1, static_cast<char16_t>(u'A' + slot % 26)));
        b.macroActionCount = 1;
        b.macroActions[0] = press(0x10, 10);
    }
    // Button 1 is a macro now; another button is the left click one of them must stay.
    buttonSlot(*record, 2).functionCode = kFunctionLeftClick;
    // A name left behind by an earlier macro on a button that now does something else.
    setWideText(buttonSlot(*record, 5).macroName, u"Old");
    // More actions than a macro can hold.
    buttonSlot(*record, 18).macroActionCount = 500;
    writeFile(dir / "many.pro", *record);

    const ProfileOperationResult r = importProfile(profiles, macros, dir / "many.pro");

    EXPECT_EQ(r.macrosAdded, 2u);
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macroName(macros.macro(0)), u"SlotB");
    EXPECT_EQ(macroName(macros.macro(1)), u"SlotS");
    EXPECT_EQ(macros.macro(1).actionCount, 190u);
    EXPECT_EQ(buttonSlot(*current(), 18).macroListIndex, 1);
    EXPECT_EQ(buttonSlot(*current(), 19).macroListIndex, buttonSlot(*record, 19).macroListIndex);
}

TEST_F(ProfileImport, AProfileWithoutMacroButtonsLeavesTheMacroFileAlone)
{
    makeProfiles({u"Game"});
    macros.append(macroNamed(u"Keep", 0x07));
    ASSERT_TRUE(macros.saveMacroList());
    const auto path = exportCurrent("game.pro");
    // Changed behind the list's back: a save would put the list's one macro back.
    std::filesystem::resize_file(macroFile, 0);

    const ProfileOperationResult r = importProfile(profiles, macros, path);

    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.macrosAdded, 0u);
    EXPECT_EQ(macros.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(macroFile), 0u);
}

struct BadFile {
    const char* label;
    std::size_t size; // 0: no file at all
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.label; }

class ImportRefusals : public ProfileImport, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ImportRefusals, AFileThatIsNotOneProfileChangesNothing)
{
    makeProfiles({u"Game"});
    const auto storeBefore = fileBytes(storeFile);
    const auto path = dir / "bad.pro";
    if (GetParam().size > 0) {
        // Starts like a macro-bearing profile, so that a partial read would add a macro.
        auto record = std::make_unique<ProfileConfig>(*current());
        buttonSlot(*record, 2).functionCode = kFunctionMacro;
        auto image = profileImage(*record);
        image.resize(GetParam().size);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }

    const ProfileOperationResult r = importProfile(profiles, macros, path);

    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, warningBox("import_fail_text"));
    EXPECT_FALSE(r.requestApply);
    EXPECT_FALSE(r.selectEntry);
    EXPECT_FALSE(r.error.empty());
    EXPECT_THAT(names(), ElementsAre(u"Game"));
    EXPECT_EQ(selected(), 0u);
    EXPECT_FALSE(profiles.fullApply());
    EXPECT_TRUE(macros.empty());
    EXPECT_FALSE(std::filesystem::exists(macroFile));
    EXPECT_EQ(fileBytes(storeFile), storeBefore);
}

INSTANTIATE_TEST_SUITE_P(Files, ImportRefusals,
                         ::testing::Values(BadFile{"missing", 0}, BadFile{"short", 101539}, BadFile{"long", 101541}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

} // namespace
} // namespace kestrova
