/*
 * Feeds single battery status packets to the page by each route and checks what comes of them:
 * view calls, timers, posted messages, the stored battery display and the connection flags. A
 * table gives the starting connection state and the full expected result for each packet, and one
 * loop runs it on a fresh PageRig. The lists are compared whole and in order, so an extra, missing
 * or moved call fails the case. Packets from a receiver also prove that the receiver is there,
 * which is why they touch flags and watchdogs that Bluetooth and cable packets leave alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_rig.h"
#include "common/messages.h"

namespace kestrova::test {
namespace {

// The state before the packet. The defaults describe a page that has seen neither the cable nor
// the 2.4 receiver.
struct Start {
    int wired = WIRED_NEVER_SEEN;
    int receiver24 = 0;
};

struct BatteryCase {
    const char* name;
    Route route;
    Start start;
    // In these packets the first byte is 3 for a status packet, the third is the state (5 a level,
    // 3 charging, 2 charged) and the fourth is the level, used with state 5.
    StatusPacket packet;
    std::vector<std::string> view;
    std::vector<std::string> timers;
    std::vector<std::string> posted;
    BatteryDisplay shown;
    // The flags after the packet. In the rows, any turns 1 only where a receiver flag changed:
    // "2.4 level 57" starts with the receiver already on and leaves it 0.
    int receiver24, receiver4kA, receiver4kB, any;
};

const std::string kLabel = "text ms_5_label_power=";
const std::string kProgress = "progress ms_5_progress_power=";
const std::string kCharging = "text ms_5_label_power=charging_text [key]";
// The bar's look after the label: its own, low or nearly empty.
const std::string kBarLook = "state ms_5_progress_power=";

TEST(PageBatteryPackets, BatteryPacketsDriveDisplayConnectionAndWatchdog)
{
    const std::string tabs = "DeviceTabsUpdate";
    const std::string up = "DeviceConnected";
    // What a new page holds. It tells a level that was not shown from a shown 0%, which has the
    // label Level instead of Empty.
    const BatteryDisplay untouched{0, PowerLabel::Empty, 0};
    // Rows come in contrasting pairs. Level 0 is ignored from a receiver but shown over Bluetooth,
    // and charged counts as 100 whatever the level byte says. With the cable open, a charging or
    // charged packet turns the 2.4 receiver off; without it, the same packet turns the receiver
    // on. The order differs as well: charging updates the display before the receiver's controls,
    // while levels and charged do it the other way round.
    const BatteryCase cases[] = {
        {"2.4 level 0 turns the receiver on and keeps the display", Route::Receiver24, {}, {3, 0x40, 5, 0},
         {"show ms_5_wireless", "modes"}, {"set Watchdog24G 6000", "kill ChargeAnimation"}, {tabs, up}, untouched, 1, 0, 0, 1},
        {"bluetooth level 0 is shown", Route::Bluetooth, {}, {3, 0x40, 5, 0}, {kProgress + "0", kLabel + "0%", kBarLook + "critical"},
         {"kill ChargeAnimation"}, {}, {0, PowerLabel::Level, 0}, 0, 0, 0, 0},
        {"2.4 level 57", Route::Receiver24, {0, 1}, {3, 0x48, 5, 57}, {kProgress + "57", kLabel + "57%", kBarLook + ""},
         {"set Watchdog24G 6000", "kill ChargeAnimation"}, {}, {57, PowerLabel::Level, 57}, 1, 0, 0, 0},
        {"2.4 level 101 not shown", Route::Receiver24, {0, 1}, {3, 0x40, 5, 101}, {}, {"set Watchdog24G 6000", "kill ChargeAnimation"},
         {}, untouched, 1, 0, 0, 0},
        {"charging while wired turns the receiver off", Route::Receiver24, {WIRED_OPEN, 1}, {3, 0x41, 3, 0},
         {kCharging, kBarLook, "hide ms_5_wireless", "modes"}, {"set Watchdog24G 6000", "set ChargeAnimation 30"}, {tabs},
         {0, PowerLabel::Charging, 0}, 0, 0, 0, 1},
        {"charging through the receiver", Route::Receiver24, {}, {3, 0x41, 3, 0},
         {kCharging, kBarLook, "show ms_5_wireless", "modes"}, {"set Watchdog24G 6000", "set ChargeAnimation 30"}, {tabs, up},
         {0, PowerLabel::Charging, 0}, 1, 0, 0, 1},
        {"charged while wired", Route::Receiver24, {WIRED_OPEN, 1}, {3, 0x40, 2, 0},
         {"hide ms_5_wireless", "modes", kProgress + "100", kLabel + "100%", kBarLook + ""}, {"set Watchdog24G 6000", "kill ChargeAnimation"}, {tabs},
         {100, PowerLabel::Level, 100}, 0, 0, 0, 1},
        {"charged through the receiver", Route::Receiver24, {}, {3, 0x40, 2, 0},
         {"show ms_5_wireless", "modes", kProgress + "100", kLabel + "100%", kBarLook + ""},
         {"set Watchdog24G 6000", "kill ChargeAnimation", "kill ChargeAnimation"}, {tabs, up}, {100, PowerLabel::Level, 100}, 1, 0, 0, 1},
        // The cable speaks the receiver's words, but its packets say nothing about the receiver.
        {"cable charging leaves the receiver alone", Route::Cable, {WIRED_OPEN, 0}, {3, 0x40, 3, 0}, {kCharging, kBarLook},
         {"set ChargeAnimation 30"}, {}, {0, PowerLabel::Charging, 0}, 0, 0, 0, 0},
        {"cable level leaves the receiver alone", Route::Cable, {WIRED_OPEN, 0}, {3, 0x48, 5, 57},
         {kProgress + "57", kLabel + "57%", kBarLook + ""}, {"kill ChargeAnimation"}, {}, {57, PowerLabel::Level, 57}, 0, 0, 0, 0},
        {"4k A charging", Route::Receiver4kA, {}, {3, 0x40, 3, 0}, {kCharging, kBarLook, "show ms_5_wireless_4k", "modes"},
         {"set Watchdog4kA 6000", "set ChargeAnimation 30"}, {tabs}, {0, PowerLabel::Charging, 0}, 0, 1, 0, 1},
        {"4k B takes 0x60 as battery and counts itself", Route::Receiver4kB, {}, {3, 0x60, 5, 80},
         {"show ms_5_wireless_4k_b", "modes", kProgress + "80", kLabel + "80%", kBarLook + ""}, {"set Watchdog4kB 6000", "kill ChargeAnimation"}, {tabs},
         {80, PowerLabel::Level, 80}, 0, 0, 1, 1},
        {"4k B takes 0x70 as battery, level 0 not shown", Route::Receiver4kB, {}, {3, 0x70, 5, 0},
         {"show ms_5_wireless_4k_b", "modes"}, {"set Watchdog4kB 6000", "kill ChargeAnimation"}, {tabs}, untouched, 0, 0, 1, 1},
        {"bluetooth charging has no flag or watchdog", Route::Bluetooth, {}, {3, 0x40, 3, 0}, {kCharging, kBarLook},
         {"set ChargeAnimation 30"}, {}, {0, PowerLabel::Charging, 0}, 0, 0, 0, 0},
        {"not a status packet", Route::Receiver24, {}, {2, 0x40, 5, 50}, {}, {}, {}, untouched, 0, 0, 0, 0},
    };
    for (const BatteryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps calls, timers and flags of one packet out of the next
        // case's lists.
        PageRig rig;
        // The starting state has to be set before the packet is delivered, because the handling
        // depends on both values.
        rig.mode.wiredState = c.start.wired;
        rig.mode.receiver24Connected = c.start.receiver24;

        deliver(rig, c.route, c.packet);

        // Calls about access to the settings controls are filtered out here to keep the rows
        // short; the next check looks for one of them in the unfiltered list.
        EXPECT_EQ(withoutSettingsAccess(rig.view.calls()), c.view);
        // A 4 kHz receiver that came up alone takes the settings controls with it.
        EXPECT_EQ(rig.view.has("show ms_5_label_settings_read_only"), c.receiver4kA + c.receiver4kB > 0);
        EXPECT_EQ(rig.target.log(), c.timers);
        EXPECT_EQ(rig.target.postNames(), c.posted);
        const BatteryDisplay shown = rig.core.battery();
        EXPECT_EQ(shown.progress, c.shown.progress);
        EXPECT_EQ(shown.label, c.shown.label);
        EXPECT_EQ(shown.level, c.shown.level);
        EXPECT_EQ(rig.mode.receiver24Connected.load(), c.receiver24);
        EXPECT_EQ(rig.mode.receiver4kAConnected.load(), c.receiver4kA);
        EXPECT_EQ(rig.mode.receiver4kBConnected.load(), c.receiver4kB);
        EXPECT_EQ(rig.mode.anyConnected.load(), c.any);
        // A battery packet changes only what is shown and connected, so it must not cause a save.
        EXPECT_FALSE(rig.saved());
    }
}

} // namespace
} // namespace kestrova::test
