/*
 * Tests how the profile list tells a user's choice from a notification caused by the page itself.
 * The selection object remembers the entry on display; profileListItemSelected compares a reported
 * entry with it and only for a different, existing one switches the shared store and asks for an
 * apply and a refresh. start must run first, since it takes the stored profile as the entry shown.
 */
#include "page/profile_list_selection.h"

#include <gtest/gtest.h>

#include "common/text_lookup.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

class NoTexts : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile "; }
};

// Three profiles with the third one stored as selected, loaded as at start-up.
class ProfileListSelectionTest : public ::testing::Test {
protected:
    ProfileListSelectionTest()
        : profiles(test::diskFiles(), ProfileStore::filePathIn(test::diskFiles(), dir.path()))
    {
        {
            // A separate store writes the file and is gone before the shared profiles load it, so
            // the tests see what was really saved.
            ProfileStore store(test::diskFiles(), ProfileStore::filePathIn(test::diskFiles(), dir.path()));
            store.load(texts);
            store.addDefaultProfile(texts);
            store.addDefaultProfile(texts);
            store.selectProfile(2);
            EXPECT_TRUE(store.save());
        }
        profiles.load(texts);
        // What start-up's own full apply asked for is not the list's doing.
        profiles.clearFullApply();
    }

    // Reads the store's own selection under the lock, independently of what the list believes it
    // shows.
    std::size_t current()
    {
        return profiles.withLock([](ProfileStore& s, ProfileConfig&) { return std::size_t{s.selectedProfile()}; });
    }

    // Declared first because the path of profiles is built from it in the constructor, and so it
    // is also destroyed last.
    test::TempDir dir;
    NoTexts texts;
    SharedProfiles profiles;
    ProfileListSelection selection;
};

TEST_F(ProfileListSelectionTest, StartUpShowsTheStoredProfileSilently)
{
    EXPECT_EQ(selection.start(profiles), 2u);
    EXPECT_EQ(selection.shownEntry(), 2u);

    // A list that echoes the start-up selection asks for nothing.
    const ProfileOperationResult echo = profileListItemSelected(selection, profiles, 2);
    EXPECT_FALSE(echo.done);
    EXPECT_FALSE(echo.requestApply);
    EXPECT_FALSE(echo.refreshView);
    EXPECT_FALSE(profiles.fullApply());
    EXPECT_EQ(current(), 2u);
}

TEST_F(ProfileListSelectionTest, TheUsersFirstChoiceTakesEffect)
{
    selection.start(profiles);

    const ProfileOperationResult r = profileListItemSelected(selection, profiles, 0);

    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.refreshView);
    EXPECT_TRUE(r.requestApply);
    EXPECT_EQ(current(), 0u);
    EXPECT_TRUE(profiles.fullApply());
    EXPECT_EQ(selection.shownEntry(), 0u);
}

TEST_F(ProfileListSelectionTest, EveryLaterChoiceTakesEffectAndEchoesDoNot)
{
    selection.start(profiles);
    EXPECT_TRUE(profileListItemSelected(selection, profiles, 1).requestApply);
    // Cleared so that the check below sees only what the two ignored notifications do: a repeat of
    // entry 1, and -1 for no entry.
    profiles.clearFullApply();
    EXPECT_FALSE(profileListItemSelected(selection, profiles, 1).requestApply);
    EXPECT_FALSE(profileListItemSelected(selection, profiles, -1).requestApply);
    EXPECT_FALSE(profiles.fullApply());
    EXPECT_TRUE(profileListItemSelected(selection, profiles, 2).requestApply);
    EXPECT_EQ(current(), 2u);
}

TEST_F(ProfileListSelectionTest, AnEntryThePageSelectedItselfIsNotSelectedAgain)
{
    selection.start(profiles);
    // An operation made profile 0 current and the page showed it without a notification.
    selection.showSilently(0);

    // Profile 2 is still current in the store here, so it is the remembered entry 0, not the
    // store, that makes this an echo.
    EXPECT_FALSE(profileListItemSelected(selection, profiles, 0).done);
    EXPECT_TRUE(profileListItemSelected(selection, profiles, 2).done);
}

TEST_F(ProfileListSelectionTest, AnEntryTheStoreDoesNotHaveLeavesTheSelectionAlone)
{
    selection.start(profiles);

    // Only entries 0 to 2 exist. The rejected 7 must not be remembered as shown either, or the
    // list and the store would disagree.
    EXPECT_FALSE(profileListItemSelected(selection, profiles, 7).done);

    EXPECT_EQ(current(), 2u);
    EXPECT_EQ(selection.shownEntry(), 2u);
    EXPECT_FALSE(profiles.fullApply());
}

} // namespace
} // namespace kestrova
