/*
 * Feeds plug events, status words and timer expiries to the device page core by hand and checks
 * the traces they leave: connection flags, timers, posted messages, view calls and calls on the
 * cable module. A plug arrival only starts the CableArrival timer; the cable is opened when that
 * timer is handled, while a removal takes effect at once. Tests therefore call onCableEvent first
 * and handleTimer second, with no real waiting. The fakes add up what they record, so a test
 * clears them before the step it wants to compare exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_rig.h"
#include "common/messages.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

TEST(PageCableMonitor, ArrivalWaitsOnATimerThenOpensTheCable)
{
    PageRig rig;
    // Both flags are written straight into the mode, so nothing is shown or posted for them before
    // the plug event. They give the opening two receivers to switch off.
    rig.mode.receiver24Connected = true;
    rig.mode.receiver4kAConnected = true;

    rig.core.onCableEvent(message::CablePlug{true});

    // Nothing happens before the settling timer fires; the UI thread is not held.
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"set CableArrival 1000"}));
    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_NEVER_SEEN);
    EXPECT_FALSE(rig.cableLog.has("openFeatureDevice"));
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_TRUE(rig.core.cableArrivalPending());

    rig.target.clear();
    EXPECT_TRUE(rig.core.handleTimer(TimerId::CableArrival));

    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_OPEN);
    EXPECT_EQ(rig.cableLog.events(), (std::vector<std::string>{"openFeatureDevice"}));
    // The comparison fixes the order too: the cable's tab and charging label come first, then each
    // receiver's tab is hidden, with a mode update after each tab change.
    EXPECT_EQ(rig.view.calls(),
              (std::vector<std::string>{"show ms_5_wired", "modes", "text ms_5_label_power=charging_text [key]", "state ms_5_progress_power=",
                                        "hide ms_5_wireless", "modes", "hide ms_5_wireless_4k", "modes"}));
    // The arrival timer is killed as it is handled, so the opening runs once; the charge animation
    // then starts with a period of 30.
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"kill CableArrival", "set ChargeAnimation 30"}));
    EXPECT_FALSE(rig.mode.receiver24Connected.load());
    EXPECT_FALSE(rig.mode.receiver4kAConnected.load());
    EXPECT_TRUE(rig.mode.anyConnected.load());
    // Two tab updates from the receivers going off, then the cable's own with its connection.
    EXPECT_EQ(rig.target.postNames(), (std::vector<std::string>{"DeviceTabsUpdate", "DeviceTabsUpdate",
                                                                 "DeviceTabsUpdate", "DeviceConnected"}));
    EXPECT_EQ(rig.core.battery().label, PowerLabel::Charging);
}

TEST(PageCableMonitor, SecondArrivalDoesNothing)
{
    PageRig rig;
    rig.core.onCableEvent(message::CablePlug{true});
    rig.core.onCableEvent(message::CablePlug{true}); // while the first one settles
    // One set for two arrivals: the second neither restarts the pause nor adds another opening.
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"set CableArrival 1000"}));
    rig.core.handleTimer(TimerId::CableArrival);

    rig.target.clear();
    rig.view.clear();
    rig.cableLog.clear();
    rig.core.onCableEvent(message::CablePlug{true}); // cable already open
    EXPECT_TRUE(rig.target.log().empty());
    EXPECT_TRUE(rig.target.posts().empty());
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_TRUE(rig.cableLog.events().empty());
}

TEST(PageCableMonitor, RemovalClosesTheCable)
{
    PageRig rig;
    rig.core.onCableEvent(message::CablePlug{true});
    rig.core.handleTimer(TimerId::CableArrival);
    rig.target.clear();
    rig.view.clear();
    rig.cableLog.clear();

    rig.core.onCableEvent(message::CablePlug{false});

    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_CLOSED);
    EXPECT_EQ(rig.cableLog.events(), (std::vector<std::string>{"closeFeatureDevice"}));
    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"hide ms_5_wired", "modes", "text ms_5_label_power="}));
    // Opening started this timer; left running, it would go on moving the progress bar with no
    // cable in.
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"kill ChargeAnimation"}));
    EXPECT_EQ(rig.target.postNames(), (std::vector<std::string>{"DeviceTabsUpdate"}));
    EXPECT_FALSE(rig.mode.anyConnected.load());
    EXPECT_EQ(rig.core.battery().label, PowerLabel::Empty);

    // Removed already: a second removal does nothing.
    rig.target.clear();
    rig.view.clear();
    rig.cableLog.clear();
    rig.core.onCableEvent(message::CablePlug{false});
    EXPECT_TRUE(rig.cableLog.events().empty());
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_TRUE(rig.target.posts().empty());
}

TEST(PageCableMonitor, RemovalWhileAnotherConnectionIsUpKeepsTheTabs)
{
    PageRig rig;
    rig.mode.wiredState = WIRED_OPEN;
    rig.mode.receiver4kBConnected = true;
    // Setting the flags does not compute anyConnected, so it is set by hand to match them.
    rig.mode.anyConnected = true;
    // Family B alone keeps anyConnected true here, so the tabs have nothing to update. The 2.4 GHz
    // switch, by contrast, leaves family B out when it recomputes.
    rig.core.onCableEvent(message::CablePlug{false});
    EXPECT_TRUE(rig.mode.anyConnected.load());
    EXPECT_TRUE(rig.target.posts().empty());
}

TEST(PageCableMonitor, RemovalWithinTheSettlingPauseCancelsTheArrival)
{
    PageRig rig;
    rig.core.onCableEvent(message::CablePlug{true});
    rig.core.onCableEvent(message::CablePlug{false});
    EXPECT_FALSE(rig.core.cableArrivalPending());
    // A period of 0 means the timer is not running.
    EXPECT_EQ(rig.target.period(TimerId::CableArrival), 0u);

    // A timer event already on its way finds nothing to do.
    rig.core.handleTimer(TimerId::CableArrival);
    // The cancelled arrival still moves the state from WIRED_NEVER_SEEN to WIRED_CLOSED, though no
    // feature device was opened.
    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_CLOSED);
    EXPECT_FALSE(rig.cableLog.has("openFeatureDevice"));
    EXPECT_FALSE(rig.view.has("show ms_5_wired"));
}

TEST(PageCableMonitor, StatusWordsInRangeAreDecodedOthersIgnored)
{
    struct Case {
        message::CableStatus status;
        bool decoded;
    };
    // The code word is code << 8 | type and the value word is level << 8 | value. So 0x1003 is
    // code 0x10 with type 3, and in 0x0030 the value 0x30 carries stage 3 in its high four bits,
    // stored zero-based as currentStage 2.
    const Case cases[] = {
        {{0x1003, 0x0030}, true},  // type 3, code 0x10: stage 3
        {{0x1002, 0x0030}, true},  // another type still selects the stage
        {{0x0F03, 0x0030}, false}, // below the status range
        {{0x9003, 0x0030}, false}, // code 0x90 type 3 is beyond 0x9000
        // Once packed with the plug state into one word, this packet read as an arrival.
        {{0x7F00, 0x0001}, false},
    };
    // A fresh rig per case keeps a stage selected by one packet from passing for the next one's
    // result.
    for (const Case& c : cases) {
        PageRig rig;
        rig.core.onCableEvent(c.status);
        // Comparing with c.decoded tests both ways: an ignored packet must leave the view and the
        // record alone. The record check relies on the default profile not starting at stage index
        // 2.
        EXPECT_EQ(rig.view.has("select ms_5_option_dpi_step_3"), c.decoded) << std::hex << c.status.codeWord;
        EXPECT_EQ(rig.record().currentStage == 2, c.decoded) << std::hex << c.status.codeWord;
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
    // The ports name no cable module, and no profile is appended either; the state has to follow
    // the plug events by itself.
    DevicePageCore core(mode, profiles, DevicePagePorts{target, view});

    core.onCableEvent(message::CablePlug{true});
    core.handleTimer(TimerId::CableArrival);
    EXPECT_EQ(mode.wiredState.load(), WIRED_OPEN);
    core.onCableEvent(message::CablePlug{false});
    EXPECT_EQ(mode.wiredState.load(), WIRED_CLOSED);
}

TEST(PageCableMonitor, StartOpensTheCableWhenTheModuleFindsIt)
{
    PageRig rig;
    // Start-up tries the cable directly, without the CableArrival pause. The handler is empty
    // because this test sends no cable events of its own.
    rig.core.startConnections([](const CableEvent&) {}, false);

    EXPECT_EQ(rig.cableLog.events(), (std::vector<std::string>{"setVidPid 7511 9219", "openDevMonitor",
                                                               "openFeatureDevice"}));
    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_OPEN);
    EXPECT_TRUE(rig.mode.anyConnected.load());
    EXPECT_EQ(rig.target.period(TimerId::ChargeAnimation), 30u);
    EXPECT_TRUE(rig.view.has("show ms_5_wired"));
    EXPECT_EQ(rig.target.postsOf<message::DeviceConnected>().size(), 1u);

    PageRig absent;
    // A failed open at start-up is not a removal: the state stays WIRED_NEVER_SEEN, the cable's
    // tab is hidden and no DeviceConnected goes out.
    absent.cable.openResult = false;
    absent.core.startConnections([](const CableEvent&) {}, false);
    EXPECT_EQ(absent.mode.wiredState.load(), WIRED_NEVER_SEEN);
    EXPECT_FALSE(absent.mode.anyConnected.load());
    EXPECT_TRUE(absent.view.has("hide ms_5_wired"));
    EXPECT_TRUE(absent.target.postsOf<message::DeviceConnected>().empty());
}

} // namespace
} // namespace kestrova::test
