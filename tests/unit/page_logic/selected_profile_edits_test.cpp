// The page's edits that run a dialog between reading the selected profile and writing into it:
// the colour buttons and the button assignment. Whatever another thread changes while the
// dialog is open must survive the write-back.

#include <gtest/gtest.h>

#include <functional>

#include "macros/macro_list.h"
#include "page/button_assignment.h"
#include "page/record_colours.h"
#include "profiles/profile_store.h"
#include "profiles/shared_profiles.h"
#include "protocol/button_functions.h"
#include "support/disk_store_files.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

class NoTexts : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile "; }
};

// Two profiles, the first one selected.
class SelectedProfileEditsTest : public ::testing::Test {
protected:
    // Loading without a file yields the first profile and one more is added; selecting 0
    // afterwards makes the starting point explicit.
    SelectedProfileEditsTest()
    {
        profiles.load(texts);
        profiles.withLock([this](ProfileStore& store, ProfileConfig&) {
            store.addDefaultProfile(texts);
            store.selectProfile(0);
        });
    }

    // Returns a copy made under the lock, so a snapshot taken before an edit keeps its old values
    // for comparison.
    ProfileConfig record(std::size_t index)
    {
        return profiles.withLock([index](ProfileStore& store, ProfileConfig&) { return store.profile(index); });
    }

    // A shortcut dialog that answers Ctrl+A after running meanwhile, as another thread would.
    AssignmentDialogs shortcutDialog(std::function<void(ProfileStore&)> meanwhile)
    {
        AssignmentDialogs dialogs;
        // The callback runs after this function has returned, so it holds its own copy of
        // meanwhile. The change enters through withLock while the dialog is open, between the
        // caller's first read and its write-back.
        dialogs.askShortcut = [this, meanwhile](const ShortcutChoice&) -> std::optional<ShortcutChoice> {
            profiles.withLock([&](ProfileStore& store, ProfileConfig&) { meanwhile(store); });
            return ShortcutChoice{true, false, false, false, 0x04};
        };
        return dialogs;
    }

    // The directory comes first because the paths of both members below are built from it during
    // construction.
    TempDir dir;
    NoTexts texts;
    SharedProfiles profiles{diskFiles(), ProfileStore::filePathIn(diskFiles(), dir.path())};
    MacroList macros{diskFiles(), dir / "macro.data"};
};

TEST_F(SelectedProfileEditsTest, AColourChosenGoesIntoItsOwnSlotOfTheSelectedProfile)
{
    const ColourSlot slots[] = {ColourSlot::lighting(), ColourSlot::stage(1), ColourSlot::stage(8)};
    const ProfileConfig other = record(1);
    for (const ColourSlot slot : slots) {
        SCOPED_TRACE(slot.stageNumber);
        // Taken anew for each slot, since colours stored by earlier rounds stay in the profile.
        const ProfileConfig before = record(0);
        ASSERT_TRUE(storeSelectedColour(profiles, slot, 0xFF123456));
        EXPECT_EQ(selectedColour(profiles, slot), 0xFF123456u);

        ProfileConfig expected = before;
        (slot.stageNumber == 0 ? expected.lightColour : expected.dpiColour.at(slot.stageNumber - 1)) =
            Colour{0x12, 0x34, 0x56, 0};
        EXPECT_EQ(profileImage(record(0)), profileImage(expected)) << "no other field changed";
        EXPECT_EQ(profileImage(record(1)), profileImage(other)) << "nor the other profile";
    }
}

TEST_F(SelectedProfileEditsTest, WithoutAProfileTheColourDialogOpensBlackAndNothingIsStored)
{
    // Never loaded, so it has no selected profile to read or write.
    SharedProfiles empty{diskFiles(), dir / "empty.data"};
    EXPECT_EQ(selectedColour(empty, ColourSlot::stage(2)), kOpaqueBlack);
    EXPECT_FALSE(storeSelectedColour(empty, ColourSlot::lighting(), 0xFFFFFFFF));
}

TEST_F(SelectedProfileEditsTest, AnAssignmentKeepsWhatChangedWhileItsDialogWasOpen)
{
    // Index 3 is the fourth button. The callback alters a DPI value in the same profile, so
    // writing back a whole copy taken before the dialog would lose the 99; only the button may be
    // merged in.
    const std::unique_ptr<ProfileConfig> shown = assignOnSelectedProfile(
        profiles, 3, "ms_5_shortcut", macros, shortcutDialog([](ProfileStore& s) { s.selectedRecord().dpiValue[0] = 99; }));

    ASSERT_NE(shown, nullptr) << "stored and to be sent";
    const ProfileConfig stored = record(0);
    EXPECT_EQ(stored.buttons[3].functionCode, kFunctionShortcut);
    EXPECT_EQ(stored.buttons[3].shortcutKey, 0x04);
    EXPECT_EQ(stored.dpiValue[0], 99) << "a status packet's change during the dialog is kept";
    // The returned record carries the assignment that was stored, so what the caller goes on to
    // use matches the profile.
    EXPECT_EQ(shown->buttons[3], stored.buttons[3]);
}

TEST_F(SelectedProfileEditsTest, AnAssignmentWhoseProfileWasLeftMeanwhileIsDropped)
{
    const ProfileConfig first = record(0);
    const ProfileConfig second = record(1);
    // The answer was given for profile 0, but profile 1 is selected when the dialog closes. The
    // result is null and neither record changes, so a button chosen for one profile cannot land in
    // another.
    const std::unique_ptr<ProfileConfig> shown =
        assignOnSelectedProfile(profiles, 3, "ms_5_shortcut", macros, shortcutDialog([](ProfileStore& s) { s.selectProfile(1); }));

    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(profileImage(record(0)), profileImage(first));
    EXPECT_EQ(profileImage(record(1)), profileImage(second)) << "not written into the profile selected now";
}

TEST_F(SelectedProfileEditsTest, ACancelledOrRefusedAssignmentChangesNothing)
{
    const ProfileConfig before = record(0);
    AssignmentDialogs cancelled;
    // An empty optional is how a dialog reports that the user cancelled.
    cancelled.askShortcut = [](const ShortcutChoice&) { return std::optional<ShortcutChoice>{}; };
    EXPECT_EQ(assignOnSelectedProfile(profiles, 3, "ms_5_shortcut", macros, cancelled), nullptr);

    int refusals = 0;
    AssignmentDialogs refusing;
    // Switching off button index 0 would leave no left click, so the assignment reports it through
    // this callback instead of storing anything. Counting the calls proves that the user is told
    // exactly once.
    refusing.refuseLastLeftClick = [&refusals] { ++refusals; };
    EXPECT_EQ(assignOnSelectedProfile(profiles, 0, "ms_5_button_off", macros, refusing), nullptr);
    EXPECT_EQ(refusals, 1) << "button 1 is the only left click";
    EXPECT_EQ(profileImage(record(0)), profileImage(before));

    SharedProfiles empty{diskFiles(), dir / "empty.data"};
    // Even a dialog that answers yields null when there is no selected profile to store into.
    EXPECT_EQ(assignOnSelectedProfile(empty, 3, "ms_5_shortcut", macros, shortcutDialog([](ProfileStore&) {})), nullptr);
}

} // namespace
} // namespace kestrova::test
