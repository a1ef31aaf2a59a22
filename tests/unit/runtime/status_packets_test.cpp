/*
 * Feeds the page the status packets a mouse sends when a setting is changed on the device, and
 * checks every place the change must reach: the selected record, lastApplied, the view, the posted
 * messages and the file. A table gives each route its own packets, since the routes encode the
 * same setting differently. Smaller tests then cover edits not yet applied, the write
 * acknowledgement flag, a store with no profile and packets that are too short.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "page_rig.h"
#include "common/messages.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

// Gives every stage its own value, 11, 22, 33 and so on, so that the number in a DPI popup shows
// which stage was looked up. The options start at 0 in both copies, which makes a wrong or missing
// change show up in the comparison.
void distinctStages(ProfileConfig& c)
{
    for (std::size_t i = 0; i < kStageCount; ++i)
        c.dpiValue[i] = static_cast<std::int32_t>(11 * (i + 1));
    c.currentStage = 0;
    c.pollingRate = 0;
    c.highSpeedPollingRate = 0;
    c.lightMode = 0;
}

// One packet on one route, with all it may cause. An empty view or posted list is checked too: it
// means that nothing was shown or posted.
struct SettingCase {
    const char* name;
    Route route;
    StatusPacket packet;
    std::function<void(ProfileConfig&)> change; // what the mouse reported; empty: nothing
    std::vector<std::string> view;
    std::vector<Message> posted;
    bool saved;
};

TEST(PageStatusPackets, SettingsChangedOnTheMouseReachRecordPageAndStore)
{
    // Stages are numbered from 1 in the controls and from 0 in the record, so "stage 3" is written
    // stage(2).
    auto stage = [](int index) { return [index](ProfileConfig& c) { c.currentStage = index; }; };
    // Stage 3 holds 11 * 3 = 33 after distinctStages.
    const Message popup3 = message::ShowDpiPopup{33};
    // A packet is type, code, value and level. On the cable, 2.4 and Bluetooth routes a stage
    // comes multiplied by 16: 0x30 is 48, stage 3, and 128 is stage 8, while 15 and 129 are
    // refused. The 4k routes send the stage number itself, so 9 is refused. A cable stage of type
    // 2 still changes the record and the view but is not saved, whereas polling of type 2 does
    // nothing. A value of 8 with level 1 selects another polling option than 8 with level 0.
    const SettingCase cases[] = {
        {"cable stage 3", Route::Cable, {3, 0x10, 0x30, 0}, stage(2), {"select ms_5_option_dpi_step_3"}, {popup3},
         true},
        {"cable stage, not a status type", Route::Cable, {2, 0x10, 0x30, 0}, stage(2),
         {"select ms_5_option_dpi_step_3"}, {popup3}, false},
        {"2.4 stage 8", Route::Receiver24, {3, 0x10, 128, 0}, stage(7), {"select ms_5_option_dpi_step_8"},
         {message::ShowDpiPopup{88}}, true},
        {"2.4 stage value below range", Route::Receiver24, {3, 0x10, 15, 0}, {}, {}, {}, false},
        {"2.4 stage value above range", Route::Receiver24, {3, 0x10, 129, 0}, {}, {}, {}, false},
        {"bluetooth stage 2", Route::Bluetooth, {3, 0x10, 0x20, 0}, stage(1), {"select ms_5_option_dpi_step_2"},
         {message::ShowDpiPopup{22}}, true},
        {"4k A stage 3", Route::Receiver4kA, {3, 0x10, 3, 0}, stage(2), {"select ms_5_option_dpi_step_3"}, {popup3},
         true},
        {"4k A stage 9", Route::Receiver4kA, {3, 0x10, 9, 0}, {}, {}, {}, false},
        {"4k B stage 8", Route::Receiver4kB, {3, 0x10, 8, 0}, stage(7), {"select ms_5_option_dpi_step_8"},
         {message::ShowDpiPopup{88}}, true},

        {"2.4 polling 4", Route::Receiver24, {3, 0x20, 4, 0}, [](ProfileConfig& c) { c.pollingRate = 1; },
         {"select ms_5_btn_prate_2"}, {}, true},
        {"2.4 polling 8", Route::Receiver24, {3, 0x20, 8, 0}, [](ProfileConfig& c) { c.pollingRate = 0; },
         {"select ms_5_btn_prate_1"}, {}, true},
        {"2.4 polling, level makes the word other", Route::Receiver24, {3, 0x20, 8, 1},
         [](ProfileConfig& c) { c.pollingRate = 3; }, {"select ms_5_btn_prate_4"}, {}, true},
        {"bluetooth polling ignored", Route::Bluetooth, {3, 0x20, 4, 0}, {}, {}, {}, false},
        {"4k A high-speed polling", Route::Receiver4kA, {3, 0x20, 0x35, 0},
         [](ProfileConfig& c) { c.highSpeedPollingRate = 2; }, {"select ms_5_btn_prate_hs_3"}, {}, true},
        {"4k A high nibble 8 ignored", Route::Receiver4kA, {3, 0x20, 0x81, 0}, {}, {}, {}, false},
        {"4k B both nibbles", Route::Receiver4kB, {3, 0x20, 0x23, 0},
         [](ProfileConfig& c) {
             // The value 0x23 carries two settings: the low nibble 3 gives polling option 2, and
             // the high nibble 2 gives high-speed option 1. In the next row the low nibble 5 is
             // dropped while the high nibble still counts.
             c.pollingRate = 2;
             c.highSpeedPollingRate = 1;
         },
         {"select ms_5_btn_prate_3", "select ms_5_btn_prate_hs_2"}, {}, true},
        {"4k B low nibble 5 ignored", Route::Receiver4kB, {3, 0x20, 0x15, 0},
         [](ProfileConfig& c) { c.highSpeedPollingRate = 0; }, {"select ms_5_btn_prate_hs_1"}, {}, true},

        {"2.4 lighting", Route::Receiver24, {3, 0x70, 4, 0}, [](ProfileConfig& c) { c.lightMode = 4; },
         {"combo ms_5_combo_light=4", "lighting"}, {}, true},
        {"bluetooth lighting", Route::Bluetooth, {3, 0x70, 9, 0}, [](ProfileConfig& c) { c.lightMode = 9; },
         {"combo ms_5_combo_light=9", "lighting"}, {}, true},
        {"4k A lighting, no control", Route::Receiver4kA, {3, 0x70, 7, 0}, [](ProfileConfig& c) { c.lightMode = 7; },
         {}, {}, true},
        {"4k A lighting above 7", Route::Receiver4kA, {3, 0x70, 8, 0}, {}, {}, {}, false},

        {"0x80 value 3", Route::Receiver24, {3, 0x80, 3, 0}, [](ProfileConfig&) {}, {}, {}, true},
        {"0x80 with a level", Route::Receiver24, {3, 0x80, 3, 1}, {}, {}, {}, false},
        {"0x80 value 6", Route::Bluetooth, {3, 0x80, 6, 0}, {}, {}, {}, false},
        {"0x80 on 4k B", Route::Receiver4kB, {3, 0x80, 3, 0}, {}, {}, {}, false},
        {"0x60", Route::Receiver24, {3, 0x60, 1, 0}, {}, {}, {}, false},
        {"unknown code", Route::Receiver24, {3, 0x30, 1, 0}, {}, {}, {}, false},
        {"polling of another type", Route::Receiver24, {2, 0x20, 4, 0}, {}, {}, {}, false},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each packet, so the recorded calls, posts and file belong to that packet
        // alone.
        PageRig rig;
        // Both copies start equal, which lets one expected record serve for the two comparisons
        // below.
        rig.setBoth(distinctStages);
        const ProfileConfig before = rig.record();

        deliver(rig, c.route, c.packet);

        ProfileConfig expected = before;
        if (c.change)
            c.change(expected);
        EXPECT_TRUE(rig.record() == expected);
        // lastApplied has to move together with the record. Otherwise a value that came from the
        // mouse would look like a pending edit and be sent back to it.
        EXPECT_TRUE(rig.lastApplied() == expected);
        EXPECT_EQ(rig.view.calls(), c.view);
        EXPECT_EQ(rig.target.posts(), c.posted);
        // The log holds timer calls, and a settings packet must not start or stop a timer.
        EXPECT_TRUE(rig.target.log().empty());
        // This ends the test on a mismatch, because storedRecord below needs the file to exist.
        ASSERT_EQ(rig.saved(), c.saved);
        if (c.saved) {
            EXPECT_TRUE(rig.storedRecord() == expected);
        }
    }
}

// Only the reported field may be copied into lastApplied. Copying the whole record would mark the
// brightness edit as delivered, and it would not be sent again.
TEST(PageStatusPackets, ReportedChangeLeavesPendingEditsPending)
{
    PageRig rig;
    rig.profiles.withLock([](ProfileStore& s, ProfileConfig& last) {
        s.selectedRecord().currentStage = last.currentStage = 0;
        s.selectedRecord().lightBrightness = 2; // edited, not yet applied
        last.lightBrightness = 5;
    });

    // The low byte of the first word is the type 3 and its high byte the code 0x10; 0x40 is 64,
    // and 64 / 16 is stage 4, index 3.
    rig.core.decodeStatusWord24(0x1003, 0x0040); // stage 4

    EXPECT_EQ(rig.record().currentStage, 3);
    EXPECT_EQ(rig.lastApplied().currentStage, 3);
    EXPECT_EQ(rig.record().lightBrightness, 2);
    EXPECT_EQ(rig.lastApplied().lightBrightness, 5);
    // The save writes the whole record, so the brightness still waiting to be applied is in the
    // file as well.
    EXPECT_EQ(rig.storedRecord().lightBrightness, 2);
}

// Value 0 sets the flag, and the values 1 and 2 clear it; the level 7 on 4k A makes no difference.
// These cases start from the opposite state, so the packet has to write the flag. The last case is
// of type 2 and leaves it at 0, where type 3 would have set it.
TEST(PageStatusPackets, WriteAcknowledgement)
{
    struct Case {
        Route route;
        StatusPacket packet;
        int before, after;
    };
    const Case cases[] = {
        {Route::Receiver24, {3, 0x50, 0, 0}, 0, 1},  {Route::Receiver24, {3, 0x50, 1, 0}, 1, 0},
        {Route::Bluetooth, {3, 0x50, 0, 0}, 0, 1},   {Route::Receiver4kA, {3, 0x50, 0, 7}, 0, 1},
        {Route::Receiver4kB, {3, 0x50, 2, 0}, 1, 0}, {Route::Receiver24, {2, 0x50, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        PageRig rig;
        rig.mode.writeAcknowledged = c.before;
        deliver(rig, c.route, c.packet);
        EXPECT_EQ(rig.mode.writeAcknowledged.load(), c.after) << int(c.packet.value);
        EXPECT_FALSE(rig.saved());
        EXPECT_TRUE(rig.view.calls().empty());
    }
}

// Put together by hand, with neither load nor appendProfile, so the store has no record for a
// change to go into.
TEST(PageStatusPackets, NothingIsSavedBeforeProfilesExist)
{
    TempDir dir;
    ConnectionMode mode;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    RecordingTarget target;
    RecordingView view;
    DevicePageCore core(mode, profiles, DevicePagePorts{target, view});

    // Both words are valid on this route, stage 3 and then light mode 2, so the missing record is
    // the only reason for them to do nothing.
    core.decodeStatusWord24(0x1003, 0x0030);
    core.decodeStatusWord24(0x7003, 0x0002);

    EXPECT_FALSE(std::filesystem::exists(dir / "pro.data"));
    EXPECT_TRUE(target.posts().empty());
    EXPECT_TRUE(view.calls().empty());
}

TEST(PageStatusPackets, ShortPacketsAreIgnored)
{
    PageRig rig;
    const std::vector<std::uint8_t> shortReport{0x00, 3, 0x10, 0x30};
    rig.core.decodeStatusBytes4kB(shortReport);
    // These three bytes would read as type 3, code 0x10 and stage 3, but the fourth field is
    // absent. The length has to be checked before the fields are used, above all for the empty
    // notification below.
    const std::vector<std::uint8_t> shortNotification{3, 0x10, 0x30};
    rig.core.bleNotification(shortNotification);
    rig.core.bleNotification({});
    EXPECT_TRUE(rig.record() == rig.lastApplied());
    EXPECT_EQ(rig.record().currentStage, defaultProfile(u"x").currentStage);
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_FALSE(rig.saved());
}

} // namespace
} // namespace kestrova::test
