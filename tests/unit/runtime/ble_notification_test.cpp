#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_rig.h"
#include "common/messages.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

// A query reply as the mouse sends it over Bluetooth: polling interval code, DPI block at
// notification byte 3, lighting block at byte 53.
std::vector<std::uint8_t> queryReply(std::uint8_t pollingCode, std::uint8_t stage, std::uint8_t lighting0,
                                     std::uint8_t lighting1)
{
    std::vector<std::uint8_t> n(64, 0);
    n[0] = 0xA0;
    n[1] = pollingCode;
    n[3] = 0x21;  // lift-off 2, ripple 1
    n[5] = 0xFF;  // all stages enabled
    n[8] = 0x1F;  // stage 1 value 32
    n[24] = stage; // stage number, 1-based
    n[53] = lighting0;
    n[54] = lighting1;
    return n;
}

TEST(PageBleNotifications, QueryReplyUpdatesRecordAndLastAppliedAndHidesTheRing)
{
    PageRig rig;
    const std::uint8_t appliedFunction = rig.record().buttons[0].functionCode;
    ASSERT_NE(appliedFunction, 9);
    rig.profiles.setFullApply();
    rig.profiles.withLock([](ProfileStore& s, ProfileConfig& last) {
        ProfileConfig& r = s.selectedRecord();
        r.lightMode = last.lightMode = 1;
        r.breathSpeed = 4; // edited on the page, not yet applied
        last.breathSpeed = 6;
        r.buttons[0].functionCode = 9; // pending as well; not carried by the reply
    });

    // lighting mode 3; breath speed 9 - 2 = 7; polling code 2 gives option 2.
    rig.core.bleNotification(queryReply(2, 3, 0x30, 0x02));

    const ProfileConfig record = rig.record();
    const ProfileConfig last = rig.lastApplied();
    EXPECT_EQ(record.pollingRate, 2);
    EXPECT_EQ(record.currentStage, 2);
    EXPECT_EQ(record.dpiValue[0], 32);
    // The mouse's 2 is beyond the page's switch: the record takes the nearer end, lastApplied
    // what the mouse said.
    EXPECT_EQ(record.liftOffDistance, 1);
    EXPECT_EQ(last.liftOffDistance, 2);
    EXPECT_EQ(record.lightMode, 3);
    EXPECT_EQ(record.breathSpeed, 7);
    // What the mouse reported is what it holds.
    EXPECT_EQ(last.pollingRate, 2);
    EXPECT_EQ(last.currentStage, 2);
    EXPECT_EQ(last.dpiValue, record.dpiValue);
    EXPECT_EQ(last.lightMode, 3);
    EXPECT_EQ(last.breathSpeed, 7);
    // Settings the reply does not carry stay pending.
    EXPECT_EQ(record.buttons[0].functionCode, 9);
    EXPECT_EQ(last.buttons[0].functionCode, appliedFunction);

    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"refresh", "hide query_ring"}));
    ASSERT_TRUE(rig.saved());
    EXPECT_TRUE(rig.storedRecord() == record);
    EXPECT_FALSE(rig.profiles.fullApply());
}

TEST(PageBleNotifications, RepliesOfNoUseChangeNothing)
{
    for (std::uint8_t first : {std::uint8_t{0xA2}, std::uint8_t{0xA9}}) {
        PageRig rig;
        std::vector<std::uint8_t> n = queryReply(1, 3, 0x50, 0);
        n[0] = first;
        const ProfileConfig before = rig.record();
        rig.core.bleNotification(n);
        EXPECT_TRUE(rig.record() == before);
        EXPECT_TRUE(rig.view.calls().empty());
        EXPECT_TRUE(rig.target.posts().empty());
        EXPECT_FALSE(rig.saved());
    }
}

TEST(PageBleNotifications, OtherNotificationsAreStatusPacketsWithATrace)
{
    TempDir dir;
    ConnectionMode mode;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    profiles.withLock([](ProfileStore& s, ProfileConfig& last) {
        s.appendProfile(defaultProfile(u"T"));
        last = s.selectedRecord();
    });
    RecordingTarget target;
    RecordingView view;
    std::vector<std::string> trace;
    auto collect = [&](std::string_view line) { trace.emplace_back(line); };
    DevicePageCore core(mode, profiles, DevicePagePorts{target, view, nullptr, nullptr, collect});

    const std::vector<std::uint8_t> stage2{3, 0x10, 0x20, 0};
    core.bleNotification(stage2);

    EXPECT_EQ(profiles.withLock([](ProfileStore& s, ProfileConfig&) { return s.selectedRecord().currentStage; }), 1);
    EXPECT_EQ(view.calls(), (std::vector<std::string>{"select ms_5_option_dpi_step_2"}));
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].rfind("dwLeft = 1003, dwRight = 0020, ", 0), 0u) << trace[0];
    EXPECT_EQ(trace[0].substr(trace[0].size() - 2), "\r\n");
}

} // namespace
} // namespace kestrova::test
