#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_rig.h"
#include "common/messages.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

TEST(PageCableMonitor, MonitorMessagesBecomeWords)
{
    EXPECT_EQ(cableMonitorWord(UM_DEVMONITOR_STATE, 1, 0), 0x7F000001u);
    EXPECT_EQ(cableMonitorWord(UM_DEVMONITOR_STATE, 0, 0), 0x7F000002u);
    EXPECT_EQ(cableMonitorWord(UM_DEVMONITOR_STATE, 7, 0), 0x7F000000u);
    // code 0x10, type 3; level 0x64, value 0x30
    EXPECT_EQ(cableMonitorWord(UM_DEVMONITOR_EVENT, 0x1003, 0x6430), 0x10036430u);
    // Only the low half of lParam is taken.
    EXPECT_EQ(cableMonitorWord(UM_DEVMONITOR_EVENT, 0x1003, 0x7FFF6430), 0x10036430u);
    EXPECT_EQ(cableMonitorWord(UM_DEVICE_TABS_UPDATE, 1, 0), std::nullopt);
}

TEST(PageCableMonitor, ArrivalWaitsOnATimerThenOpensTheCable)
{
    PageRig rig;
    rig.mode.receiver24Connected = true;
    rig.mode.receiver4kAConnected = true;

    rig.core.cableMonitorWord(kCableArrivalWord);

    // Nothing happens before the settling timer fires; the UI thread is not held.
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"set 591 1000"}));
    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_NEVER_SEEN);
    EXPECT_FALSE(rig.cableLog.has("openFeatureDevice"));
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_TRUE(rig.core.cableArrivalPending());

    rig.target.clear();
    EXPECT_TRUE(rig.core.handleTimer(TIMER_CABLE_ARRIVAL));

    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_OPEN);
    EXPECT_EQ(rig.cableLog.events(), (std::vector<std::string>{"openFeatureDevice"}));
    EXPECT_EQ(rig.view.calls(),
              (std::vector<std::string>{"show ms_5_wired", "modes", "text ms_5_label_power=charging_text [key]", "state ms_5_progress_power=",
                                        "hide ms_5_wireless", "modes", "hide ms_5_wireless_4k", "modes"}));
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"kill 591", "set 595 30"}));
    EXPECT_FALSE(rig.mode.receiver24Connected.load());
    EXPECT_FALSE(rig.mode.receiver4kAConnected.load());
    EXPECT_TRUE(rig.mode.anyConnected.load());
    // Two tab updates from the receivers going off, then the cable's own with its connection.
    EXPECT_EQ(rig.target.postedMessages(), (std::vector<unsigned>{UM_DEVICE_TABS_UPDATE, UM_DEVICE_TABS_UPDATE,
                                                                 UM_DEVICE_TABS_UPDATE, UM_DEVICE_CONNECTED}));
    EXPECT_EQ(rig.core.battery().label, PowerLabel::Charging);
}

TEST(PageCableMonitor, SecondArrivalDoesNothing)
{
    PageRig rig;
    rig.core.cableMonitorWord(kCableArrivalWord);
    rig.core.cableMonitorWord(kCableArrivalWord); // while the first one settles
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"set 591 1000"}));
    rig.core.handleTimer(TIMER_CABLE_ARRIVAL);

    rig.target.clear();
    rig.view.clear();
    rig.cableLog.clear();
    rig.core.cableMonitorWord(kCableArrivalWord); // cable already open
    EXPECT_TRUE(rig.target.log().empty());
    EXPECT_TRUE(rig.target.posts().empty());
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_TRUE(rig.cableLog.events().empty());
}

TEST(PageCableMonitor, RemovalClosesTheCable)
{
    PageRig rig;
    rig.core.cableMonitorWord(kCableArrivalWord);
    rig.core.handleTimer(TIMER_CABLE_ARRIVAL);
    rig.target.clear();
    rig.view.clear();
    rig.cableLog.clear();

    rig.core.cableMonitorWord(kCableRemovalWord);

    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_CLOSED);
    EXPECT_EQ(rig.cableLog.events(), (std::vector<std::string>{"closeFeatureDevice"}));
    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"hide ms_5_wired", "modes", "text ms_5_label_power="}));
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"kill 595"}));
    EXPECT_EQ(rig.target.postedMessages(), (std::vector<unsigned>{UM_DEVICE_TABS_UPDATE}));
    EXPECT_FALSE(rig.mode.anyConnected.load());
    EXPECT_EQ(rig.core.battery().label, PowerLabel::Empty);

    // Removed already: a second removal does nothing.
    rig.target.clear();
    rig.view.clear();
    rig.cableLog.clear();
    rig.core.cableMonitorWord(kCableRemovalWord);
    EXPECT_TRUE(rig.cableLog.events().empty());
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_TRUE(rig.target.posts().empty());
}

TEST(PageCableMonitor, RemovalWhileAnotherConnectionIsUpKeepsTheTabs)
{
    PageRig rig;
    rig.mode.wiredState = WIRED_OPEN;
    rig.mode.receiver4kBConnected = true;
    rig.mode.anyConnected = true;
    rig.core.cableMonitorWord(kCableRemovalWord);
    EXPECT_TRUE(rig.mode.anyConnected.load());
    EXPECT_TRUE(rig.target.posts().empty());
}

TEST(PageCableMonitor, RemovalWithinTheSettlingPauseCancelsTheArrival)
{
    PageRig rig;
    rig.core.cableMonitorWord(kCableArrivalWord);
    rig.core.cableMonitorWord(kCableRemovalWord);
    EXPECT_FALSE(rig.core.cableArrivalPending());
    EXPECT_EQ(rig.target.timer(TIMER_CABLE_ARRIVAL), 0u);

    // A timer event already on its way finds nothing to do.
    rig.core.handleTimer(TIMER_CABLE_ARRIVAL);
    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_CLOSED);
    EXPECT_FALSE(rig.cableLog.has("openFeatureDevice"));
    EXPECT_FALSE(rig.view.has("show ms_5_wired"));
}

TEST(PageCableMonitor, StatusWordsInRangeAreDecodedOthersIgnored)
{
    struct Case {
        std::uint32_t word;
        bool decoded;
    };
    const Case cases[] = {
        {0x10030030, true},  // type 3, code 0x10: stage 3
        {0x10020030, true},  // another type still selects the stage
        {0x0F030030, false}, // below the status range
        {0x90030030, false}, // code 0x90 type 3 is beyond 0x9000
        {0x7F000003, false}, // a state word of no kind
    };
    for (const Case& c : cases) {
        PageRig rig;
        rig.core.cableMonitorWord(c.word);
        EXPECT_EQ(rig.view.has("select ms_5_option_dpi_step_3"), c.decoded) << std::hex << c.word;
        EXPECT_EQ(rig.record().currentStage == 2, c.decoded) << std::hex << c.word;
        EXPECT_TRUE(rig.target.log().empty());
    }
}

TEST(PageCableMonitor, WithoutTheModuleArrivalStillTracksTheCable)
{
    TempDir dir;
    ConnectionMode mode;
    SharedProfiles profiles(test::diskFiles(), dir / "pro.data");
    RecordingTarget target;
    RecordingView view;
    DevicePageCore core(mode, profiles, DevicePagePorts{target, view});

    core.cableMonitorWord(kCableArrivalWord);
    core.handleTimer(TIMER_CABLE_ARRIVAL);
    EXPECT_EQ(mode.wiredState.load(), WIRED_OPEN);
    core.cableMonitorWord(kCableRemovalWord);
    EXPECT_EQ(mode.wiredState.load(), WIRED_CLOSED);
}

TEST(PageCableMonitor, StartOpensTheCableWhenTheModuleFindsIt)
{
    PageRig rig;
    rig.core.startConnections([](unsigned, std::uintptr_t, std::intptr_t) {}, false);

    EXPECT_EQ(rig.cableLog.events(), (std::vector<std::string>{"setVidPid 7511 9219", "openDevMonitor 1619 1620",
                                                               "openFeatureDevice"}));
    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_OPEN);
    EXPECT_TRUE(rig.mode.anyConnected.load());
    EXPECT_EQ(rig.target.timer(TIMER_CHARGE_ANIMATION), 30u);
    EXPECT_TRUE(rig.view.has("show ms_5_wired"));
    EXPECT_EQ(rig.target.postsOf(UM_DEVICE_CONNECTED).size(), 1u);

    PageRig absent;
    absent.cable.openResult = false;
    absent.core.startConnections([](unsigned, std::uintptr_t, std::intptr_t) {}, false);
    EXPECT_EQ(absent.mode.wiredState.load(), WIRED_NEVER_SEEN);
    EXPECT_FALSE(absent.mode.anyConnected.load());
    EXPECT_TRUE(absent.view.has("hide ms_5_wired"));
    EXPECT_TRUE(absent.target.postsOf(UM_DEVICE_CONNECTED).empty());
}

} // namespace
} // namespace kestrova::test
