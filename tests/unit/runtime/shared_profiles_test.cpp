/*
 * Runs SharedProfiles on files in a temporary folder and checks both what it holds in memory and
 * what reaches the disk. A job works from a snapshot: the test takes one, builds the result of an
 * apply or a read-back by hand, and gives it back with that same snapshot. The next snapshot then
 * shows how the selected record, lastApplied, the unconfirmed groups and the full-apply flag have
 * moved. The saving tests read pro.data directly instead of asking the object, so after
 * requestSave they must call flushSaves, or destroy the object, before they look.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "profiles/profile_defaults.h"
#include "profiles/profile_ranges.h"
#include "profiles/shared_profiles.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

// Gives load the same text for every key, so no test depends on a language file.
class NoTexts : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile "; }
};

// Reads the records straight from the file, so that a check does not rest on what SharedProfiles
// believes it has written. A file that is missing or too short gives an empty list; callers that
// then use at(0) get an exception, which fails the test, and not a read past the end.
std::vector<ProfileConfig> storedRecords(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<ProfileConfig> out;
    // The end of the record is compared with the size, not its start, so a partial record at the
    // end of the file is left out.
    for (std::size_t at = store_layout::kRecords; at + profile_layout::kSize <= bytes.size(); at += profile_layout::kSize)
        out.push_back(readProfileConfig(ConstBytes(bytes).subspan(at)));
    return out;
}

TEST(PageSharedProfiles, LoadMakesTheSelectedRecordLastAppliedAndAsksForAFullApply)
{
    TempDir dir;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    // There is nothing to snapshot before load, because the store has no record yet.
    EXPECT_FALSE(profiles.takeSnapshot().has_value());

    NoTexts texts;
    profiles.load(texts);

    // Taking a snapshot hands the full-apply request to whoever took it: the first one carries it,
    // and both the flag and the next snapshot are then clear.
    const auto snapshot = profiles.takeSnapshot();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_TRUE(snapshot->fullApply);
    EXPECT_TRUE(snapshot->selected == snapshot->lastApplied);
    EXPECT_FALSE(profiles.fullApply());
    EXPECT_FALSE(profiles.takeSnapshot()->fullApply);
    // Read with no flushSaves: load itself has to leave the new profile on disk before it returns.
    EXPECT_EQ(storedRecords(dir / "pro.data").size(), 1u);
}

// A group whose write was not confirmed stays unknown in every later snapshot until an apply
// sends it or a read-back reads it; a group that was never tried does not become unknown.
TEST(PageSharedProfiles, AnUnconfirmedGroupStaysUnknownUntilSentOrRead)
{
    TempDir dir;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    NoTexts texts;
    profiles.load(texts);
    const JobSnapshot first = *profiles.takeSnapshot();
    ApplyResult lost;
    lost.sent = {{SettingsGroup::Prologue}};
    // Both groups carry NotAcknowledged and differ only in the last field. Dpi, with true, was
    // tried and becomes unconfirmed; Lighting, with false, was not and stays as it was.
    lost.notSent = {{SettingsGroup::Dpi, -1, Delivery::NotAcknowledged, true},
                    {SettingsGroup::Lighting, -1, Delivery::NotAcknowledged, false}};
    profiles.storeApplied(first, lost);

    ChangeSet expected;
    expected.dpi = true;
    EXPECT_EQ(profiles.takeSnapshot()->unconfirmed, expected);
    EXPECT_EQ(profiles.takeSnapshot()->unconfirmed, expected) << "taking a snapshot does not settle it";

    // The read-back names Dpi as read, which settles the one group left open, so the set is empty
    // again.
    ReadBackResult read;
    read.read = {ReadGroup::Dpi};
    profiles.storeReadBack(first, first.selected, read);
    EXPECT_EQ(profiles.takeSnapshot()->unconfirmed, ChangeSet{});

    // Forgetting the mouse makes every group unconfirmed. The apply then settles the three
    // settings groups it sent; Prologue is in the list too but takes no further group out of the
    // set.
    profiles.forgetMouseState();
    ApplyResult all;
    all.sent = {{SettingsGroup::Prologue}, {SettingsGroup::Dpi}, {SettingsGroup::Lighting}, {SettingsGroup::Polling}};
    profiles.storeApplied(first, all);
    ChangeSet rest = ChangeSet::all();
    rest.dpi = rest.lighting = rest.polling = false;
    EXPECT_EQ(profiles.unconfirmed(), rest);
}

// Values the mouse reports that the page does not take (a light mode of 14, a sleep timer of
// 200, a stage of 100,000 DPI) reach the record brought into the rules, while lastApplied keeps
// what the mouse said, so that the next apply puts the mouse right.
TEST(PageSharedProfiles, AReadBackOutsideTheRulesIsCorrectedInTheRecordOnly)
{
    TempDir dir;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    NoTexts texts;
    profiles.load(texts);
    const JobSnapshot from = *profiles.takeSnapshot();
    // The report starts as a copy of the selected record, so the three values set below are its
    // only differences.
    ProfileConfig reported = from.selected;
    reported.lightMode = 14;
    reported.sleepTimer = 200;
    reported.dpiValue[1] = 2000;
    ReadBackResult read;
    read.read = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
    profiles.storeReadBack(from, reported, read);

    const JobSnapshot after = *profiles.takeSnapshot();
    EXPECT_EQ(after.selected.lightMode, kLightModeRange.highest);
    EXPECT_EQ(after.selected.sleepTimer, kSleepTimerRange.highest);
    EXPECT_EQ(after.selected.dpiValue[1], kStageValueRange.highest);
    EXPECT_EQ(after.lastApplied.lightMode, 14);
    EXPECT_EQ(after.lastApplied.dpiValue[1], 2000);
    // The record now holds the highest allowed values and lastApplied the reported ones, 14 and
    // 2000. That difference alone has to mark lighting and DPI as pending.
    const ChangeSet pending = detectChanges(after.selected, after.lastApplied, false, after.unconfirmed);
    EXPECT_TRUE(pending.lighting);
    EXPECT_TRUE(pending.dpi);
}

// The eight requests may be merged into fewer writes, so only the final state is checked: stage 7,
// the last one set. A writer that put an older image down last would leave a lower stage.
TEST(PageSharedProfiles, BackgroundSavesWriteTheNewestImageAndNoneIsLostAtTheEnd)
{
    TempDir dir;
    NoTexts texts;
    {
        SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
        profiles.load(texts);
        for (int stage = 0; stage < 8; ++stage) {
            profiles.withLock([&](ProfileStore& s, ProfileConfig&) { s.selectedRecord().currentStage = stage; });
            profiles.requestSave();
        }
        profiles.flushSaves();
        EXPECT_EQ(storedRecords(dir / "pro.data").at(0).currentStage, 7);

        // A change saved just before the store goes is still written.
        profiles.withLock([&](ProfileStore& s, ProfileConfig&) { s.selectedRecord().debounceTime = 99; });
        // No flush follows on purpose. The closing brace destroys the object, and its destructor
        // has to finish this write before the file is read.
        profiles.requestSave();
    }
    EXPECT_EQ(storedRecords(dir / "pro.data").at(0).debounceTime, 99);
}

// A write that fails must leave the earlier file whole, tell the handler once, and keep the edit
// in memory for a later save.
TEST(PageSharedProfiles, AFailedBackgroundWriteIsReportedAndTheChangeGoesWithTheNextSave)
{
    TempDir dir;
    NoTexts texts;
    FailingWrites files("no space left on device");
    SharedProfiles profiles(files, dir / "pro.data");
    // The handler may run on the saving thread while the test reads the list, so both take this
    // mutex.
    std::mutex reportedMutex;
    std::vector<std::string> reported;
    profiles.setSaveFailureHandler([&](const std::string& error) {
        std::lock_guard lock(reportedMutex);
        reported.push_back(error);
    });
    profiles.load(texts);

    // Writes start to fail only after load has made the file; otherwise there would be no older
    // record to compare with below.
    files.failing = true;
    profiles.withLock([](ProfileStore& s, ProfileConfig&) { s.selectedRecord().debounceTime = 42; });
    profiles.requestSave();
    profiles.flushSaves();
    {
        std::lock_guard lock(reportedMutex);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_NE(reported[0].find("no space left on device"), std::string::npos) << reported[0];
    }
    EXPECT_NE(storedRecords(dir / "pro.data").at(0).debounceTime, 42); // the old file stayed

    files.failing = false;
    // Nothing is edited between the two saves. The 42 is still in memory, so this request alone
    // carries it to disk.
    profiles.requestSave();
    profiles.flushSaves();
    EXPECT_EQ(storedRecords(dir / "pro.data").at(0).debounceTime, 42);
}

// Each thread changes only its own profile but saves the image of all four. If an image taken
// while some thread was at 29 could land after the one with its 30, that profile would be left at
// 29 in the file.
TEST(PageSharedProfiles, ConcurrentSavesLeaveTheNewestImageOnDisk)
{
    TempDir dir;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    profiles.withLock([](ProfileStore& s, ProfileConfig&) {
        for (int i = 0; i < 4; ++i)
            s.appendProfile(defaultProfile(u"P"));
    });
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        // The index is captured by value, because the loop variable moves on while the thread
        // runs.
        threads.emplace_back([&profiles, t] {
            for (int i = 1; i <= 30; ++i) {
                profiles.withLock([&](ProfileStore& s, ProfileConfig&) { s.profile(t).lightBrightness = i; });
                profiles.save();
            }
        });
    }
    for (auto& th : threads)
        th.join();

    // There is no flushSaves here, since save has written its image, or a newer one, by the time
    // it returns.
    const auto stored = storedRecords(dir / "pro.data");
    ASSERT_EQ(stored.size(), 4u);
    for (const auto& r : stored)
        EXPECT_EQ(r.lightBrightness, 30);
}

} // namespace
} // namespace kestrova::test

namespace kestrova::test {
namespace {

// What the mouse was given outlives the program, beside the store; a copy that is missing or
// unreadable means nothing is known, never the selected record passed off as delivered.
TEST(PageSharedProfiles, WhatTheMouseWasGivenIsKeptAcrossRestarts)
{
    TempDir dir;
    NoTexts texts;
    auto delivered = std::make_unique<ProfileConfig>(defaultProfile(u"Delivered"));
    delivered->lightMode = 7;
    {
        SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
        profiles.load(texts);
        EXPECT_FALSE(profiles.peekSnapshot()->lastAppliedKnown);
        profiles.setLastApplied(*delivered);
    }
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool known;
    };
    // The cases share one folder and run in this order: the intact copy is read first, then
    // shortened, then removed. Shortening after the removal would throw, as resize_file needs an
    // existing file.
    const Case cases[] = {
        {"kept", [] {}, true},
        {"cut short", [&] { std::filesystem::resize_file(dir / "applied.data", 1000); }, false},
        {"missing", [&] { std::filesystem::remove(dir / "applied.data"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage is done before the new object is built, because load is where the copy is
        // read.
        c.damage();
        SharedProfiles again(test::diskFiles(), dir / "pro.data");
        again.load(texts);
        const auto snapshot = again.peekSnapshot();
        ASSERT_TRUE(snapshot);
        // With no usable copy lastApplied equals the selected record, which looks the same as
        // everything delivered. This flag is what tells the two apart.
        EXPECT_EQ(snapshot->lastAppliedKnown, c.known);
        EXPECT_TRUE(snapshot->fullApply);
        if (c.known)
            EXPECT_TRUE(snapshot->lastApplied == *delivered);
        else
            EXPECT_TRUE(snapshot->lastApplied == snapshot->selected);
    }
}

// A check that finds one group gone takes that group alone into lastApplied; two groups gone,
// or the factory's values, mean everything is gone and ask for a full apply.
TEST(PageSharedProfiles, WhatAMouseStillHoldsGoesIntoLastAppliedOnly)
{
    TempDir dir;
    NoTexts texts;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    profiles.load(texts);
    // The record and lastApplied are made equal, so any difference found later comes from the
    // reported values.
    profiles.withLock([](ProfileStore& s, ProfileConfig& last) {
        s.selectedRecord().lightMode = 5;
        s.selectedRecord().pollingRate = 1;
        s.selectedRecord().dpiValue[0] = 30;
        last = s.selectedRecord();
    });
    profiles.clearFullApply();
    const JobSnapshot from = *profiles.peekSnapshot();
    auto reported = std::make_unique<ProfileConfig>(from.lastApplied);
    reported->lightMode = 2;
    reported->pollingRate = 3;

    // The report differs in lighting and polling, but only Lighting is named as gone. So lightMode
    // becomes 2 in lastApplied, while pollingRate keeps its 1 and the selected record its 5.
    EXPECT_FALSE(profiles.storeMouseHeld(from, *reported, {ReadGroup::Lighting}));
    auto after = profiles.peekSnapshot();
    EXPECT_EQ(after->lastApplied.lightMode, 2);
    EXPECT_EQ(after->lastApplied.pollingRate, 1);
    EXPECT_EQ(after->selected.lightMode, 5);
    EXPECT_FALSE(after->fullApply);

    EXPECT_TRUE(profiles.storeMouseHeld(from, *reported, {ReadGroup::Polling, ReadGroup::Lighting}));
    EXPECT_TRUE(profiles.peekSnapshot()->fullApply);

    profiles.clearFullApply();
    // Again only one group is named, as in the first call, so the true result here comes from the
    // factory values and not from the number of groups.
    resetProfileToDefaults(*reported);
    EXPECT_TRUE(profiles.storeMouseHeld(from, *reported, {ReadGroup::Dpi}));
    EXPECT_TRUE(profiles.peekSnapshot()->fullApply);
}

} // namespace
} // namespace kestrova::test
