/*
 * Switches Bluetooth, the 2.4 GHz receiver and the two 4 kHz receivers on and off on the page core
 * and checks how the links affect one another. The flags in ConnectionMode are the shared state:
 * the core changes them and derives anyConnected from them, and FeatureTransport goes by them when
 * it chooses where a report goes. Tests reach a switch directly, through a Bluetooth device change
 * or through an expired watchdog timer. Exact lists of view calls and posts show that a repeated
 * transition stays silent. Later tests cover timer ownership and when the settings are shown as
 * read-only.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "page_rig.h"
#include "common/messages.h"
#include "protocol/feature_transport.h"
#include "protocol/settings_reports.h"
#include "sim/virtual_clock.h"

namespace kestrova::test {
namespace {

TEST(PageConnectionSwitches, BluetoothUpWhileCabledLeavesTheCablePath)
{
    PageRig rig;
    // The other four links all start as up, so each has to be taken down by the one Bluetooth
    // switch.
    rig.mode.wiredState = WIRED_OPEN;
    rig.mode.receiver24Connected = true;
    rig.mode.receiver4kAConnected = true;
    rig.mode.receiver4kBConnected = true;

    rig.core.bleSwitch(true);

    EXPECT_EQ(rig.mode.wiredState.load(), WIRED_CLOSED);
    EXPECT_TRUE(rig.mode.bleConnected.load());
    EXPECT_FALSE(rig.mode.receiver24Connected.load());
    EXPECT_FALSE(rig.mode.receiver4kAConnected.load());
    EXPECT_FALSE(rig.mode.receiver4kBConnected.load());
    EXPECT_TRUE(rig.mode.anyConnected.load());
    EXPECT_EQ(rig.ble.filter(), (BleDeviceFilter{0x045E, 0x0403}));
    // The subscription is put off: bleSwitch only starts this timer, and handling it does the
    // subscribing.
    EXPECT_EQ(rig.target.period(TimerId::BleSubscribe), 2000u);
    for (const TimerId id : {TimerId::Watchdog24G, TimerId::Watchdog4kA, TimerId::Watchdog4kB})
        EXPECT_EQ(rig.target.period(id), 0u);
    EXPECT_TRUE(rig.view.has("show ms_5_BLE"));
    EXPECT_TRUE(rig.view.has("hide ms_5_wireless"));
    EXPECT_TRUE(rig.view.has("hide ms_5_wireless_4k"));
    EXPECT_TRUE(rig.view.has("hide ms_5_wireless_4k_b"));
    // Only the last two calls are compared, since the order of the tabs before them is not the
    // point here; the size check keeps size() - 2 from wrapping below zero.
    const std::vector<std::string> calls = rig.view.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "text ms_5_label_power=100%");
    EXPECT_EQ(calls.back(), "state ms_5_progress_power=");
    EXPECT_EQ(rig.core.battery().progress, 100);
    EXPECT_EQ(rig.target.postNames().back(), "DeviceTabsUpdate");
    // The cable is left only in the mode. The module is not told to close its device, so the state
    // alone decides that writes no longer go there.
    EXPECT_FALSE(rig.cableLog.has("closeFeatureDevice"));

    // Later writes go over Bluetooth although the cable is still plugged.
    VirtualClock clock;
    // The transport shares the core's mode and fakes, so the route it takes follows from the flags
    // the switch left behind.
    FeatureTransport transport(rig.mode, clock, &rig.cable, nullptr, &rig.ble);
    EXPECT_TRUE(transport.writeReport(prologueReport()));
    EXPECT_EQ(rig.ble.writes(), (std::vector<std::vector<std::uint8_t>>{prologueReport()}));
    EXPECT_FALSE(rig.cableLog.has("setFeature 0x0c"));
}

TEST(PageConnectionSwitches, BluetoothDownEndsTheSubscriptionAndTheWrites)
{
    PageRig rig;
    rig.core.bleSwitch(true);
    // Handling the timer makes the registration that the switch-off has to end; without it
    // unsubscribes would stay 0, as in the second rig below.
    rig.core.handleTimer(TimerId::BleSubscribe);
    ASSERT_TRUE(rig.ble.hasRegistration());
    rig.target.clear();
    rig.view.clear();

    rig.core.bleSwitch(false);

    EXPECT_FALSE(rig.mode.bleConnected.load());
    EXPECT_FALSE(rig.mode.anyConnected.load());
    EXPECT_EQ(rig.ble.filter(), std::nullopt);
    EXPECT_EQ(rig.ble.unsubscribes(), 1);
    EXPECT_EQ(rig.target.log(), (std::vector<std::string>{"kill BleSubscribe", "kill ChargeAnimation"}));
    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"hide ms_5_BLE"}));
    EXPECT_EQ(rig.target.postNames(), (std::vector<std::string>{"DeviceTabsUpdate"}));

    // With the 2.4 GHz receiver still up the tabs stay as they are.
    PageRig other;
    other.mode.receiver24Connected = true;
    other.mode.anyConnected = true;
    // No registration exists in this rig, so switching off has nothing to unsubscribe, and the
    // receiver keeps anyConnected true.
    other.core.bleSwitch(false);
    EXPECT_TRUE(other.mode.anyConnected.load());
    EXPECT_TRUE(other.target.posts().empty());
    EXPECT_EQ(other.ble.unsubscribes(), 0);
}

TEST(PageConnectionSwitches, SubscribeTimerSubscribesOnce)
{
    PageRig rig;
    rig.core.bleSwitch(true);
    rig.target.clear();

    EXPECT_TRUE(rig.core.handleTimer(TimerId::BleSubscribe));
    EXPECT_EQ(rig.ble.subscribes(), 1);
    EXPECT_EQ(rig.target.period(TimerId::BleSubscribe), 0u);
    EXPECT_EQ(rig.target.postsOf<message::DeviceConnected>().size(), 1u);

    // An expiry that was already queued when the timer was killed must not subscribe or announce
    // the mouse twice.
    rig.core.handleTimer(TimerId::BleSubscribe);
    EXPECT_EQ(rig.ble.subscribes(), 1);
    EXPECT_EQ(rig.target.postsOf<message::DeviceConnected>().size(), 1u);
}

TEST(PageConnectionSwitches, BluetoothDeviceChanges)
{
    // bleAfter and switchedOn are checked apart, since a link that was up already ends at 1
    // without having been switched on.
    struct Case {
        const char* name;
        DeviceChange change;
        bool startsUp;
        int bleAfter;
        int switchedOn;           // times the connection came up
        bool serviceFound = true; // the transport reaches the mouse's GATT service
    };
    // Node path and address are the same in each case, so of the change itself only event, ids and
    // bus differ.
    const auto change = [](DeviceEvent event, std::uint16_t vendor, std::uint16_t product, unsigned bus) {
        return DeviceChange{event, vendor, product, bus, "/dev/hidraw7", "c0:ff:ee:00:00:01"};
    };
    const DeviceChange ours = change(DeviceEvent::Arrival, 0x045E, 0x0403, kBusBluetooth);
    const DeviceChange oursGone = change(DeviceEvent::Removal, 0x045E, 0x0403, kBusBluetooth);
    const Case cases[] = {
        {"arrival", ours, false, 1, 1},
        {"arrival while up", ours, true, 1, 0},
        // The HID node of a link whose settings service cannot be reached (yet).
        {"arrival without the service", ours, false, 0, 0, false},
        {"removal", oursGone, true, 0, 0},
        {"another product", change(DeviceEvent::Arrival, 0x045E, 0x0404, kBusBluetooth), false, 0, 0},
        {"the same ids over USB", change(DeviceEvent::Arrival, 0x045E, 0x0403, kBusUsb), false, 0, 0},
        {"removal of the same ids over USB", change(DeviceEvent::Removal, 0x045E, 0x0403, kBusUsb), true, 1, 0},
        {"removal of another device", change(DeviceEvent::Removal, 0x1D57, 0xFA60, kBusUsb), true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig rig;
        // Written straight to the flag, so that no subscription timer is logged before the change
        // under test.
        rig.mode.bleConnected = c.startsUp;
        rig.ble.serviceFound = c.serviceFound;
        rig.core.bleDeviceChange(c.change);
        EXPECT_EQ(rig.mode.bleConnected.load(), c.bleAfter);
        // Switching on starts the BleSubscribe timer, so counting those log lines counts the
        // switch-ons: 1 for a plain arrival, 0 for an arrival while up.
        int sets = 0;
        for (const auto& t : rig.target.log())
            sets += t == "set BleSubscribe 2000";
        EXPECT_EQ(sets, c.switchedOn);
    }
}

TEST(PageConnectionSwitches, Switch24MakesOneTransitionPerState)
{
    PageRig rig;
    rig.core.switch24(true);
    // The repeat finds the flag already set; a second transition would double the lists compared
    // below.
    rig.core.switch24(true);
    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"show ms_5_wireless", "modes"}));
    EXPECT_EQ(rig.target.postNames(), (std::vector<std::string>{"DeviceTabsUpdate", "DeviceConnected"}));
    EXPECT_TRUE(rig.mode.anyConnected.load());

    rig.target.clear();
    rig.view.clear();
    rig.core.switch24(false);
    rig.core.switch24(false);
    EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{"hide ms_5_wireless", "modes"}));
    EXPECT_EQ(rig.target.postNames(), (std::vector<std::string>{"DeviceTabsUpdate"}));
    EXPECT_FALSE(rig.mode.anyConnected.load());

    // No "connected" for a receiver that comes up beside the cable.
    PageRig cabled;
    cabled.mode.wiredState = WIRED_OPEN;
    cabled.core.switch24(true);
    EXPECT_TRUE(cabled.target.postsOf<message::DeviceConnected>().empty());
}

TEST(PageConnectionSwitches, FamilyBCountsOnlyOnItsOwnPath)
{
    PageRig rig;
    rig.core.set4kConnected(Link::Receiver4kB, true);
    EXPECT_TRUE(rig.mode.anyConnected.load());
    // The 2.4 GHz switch recomputes without family B.
    rig.core.switch24(true);
    // Switching off recomputes from the links that are left, without family B, and gives false. A
    // false anyConnected therefore does not prove that no receiver is up.
    rig.core.switch24(false);
    EXPECT_TRUE(rig.mode.receiver4kBConnected.load());
    EXPECT_FALSE(rig.mode.anyConnected.load());
}

TEST(PageConnectionSwitches, WatchdogsTurnTheirConnectionOff)
{
    struct Case {
        TimerId timer;
        // A pointer to the member lets one loop run the same checks on each receiver's flag.
        std::atomic<bool> ConnectionMode::*flag;
        const char* hidden;
    };
    const Case cases[] = {
        {TimerId::Watchdog24G, &ConnectionMode::receiver24Connected, "hide ms_5_wireless"},
        {TimerId::Watchdog4kA, &ConnectionMode::receiver4kAConnected, "hide ms_5_wireless_4k"},
        {TimerId::Watchdog4kB, &ConnectionMode::receiver4kBConnected, "hide ms_5_wireless_4k_b"},
    };
    for (const Case& c : cases) {
        PageRig rig;
        rig.mode.*c.flag = true;
        rig.mode.anyConnected = true;
        // Started by hand so that a period of 0 afterwards shows that the handler killed it.
        rig.target.setTimer(c.timer, 6000);
        EXPECT_TRUE(rig.core.handleTimer(c.timer));
        EXPECT_EQ((rig.mode.*c.flag).load(), 0) << c.timer;
        EXPECT_EQ(rig.target.period(c.timer), 0u) << c.timer;
        EXPECT_EQ(rig.view.calls(), (std::vector<std::string>{c.hidden, "modes"})) << c.timer;
        EXPECT_FALSE(rig.mode.anyConnected.load()) << c.timer;

        // Expiry with nothing connected finds nothing to turn off.
        PageRig idle;
        idle.core.handleTimer(c.timer);
        EXPECT_TRUE(idle.view.calls().empty()) << c.timer;
        EXPECT_TRUE(idle.target.posts().empty()) << c.timer;
    }
}

TEST(PageConnectionSwitches, ChargeAnimationStepsAndWraps)
{
    PageRig rig;
    rig.core.onCableEvent(message::CablePlug{true});
    rig.core.handleTimer(TimerId::CableArrival);
    rig.view.clear();

    // The value is shown before it is stepped: the first expiry draws 0, the 51st draws 100, and
    // the next two draw 0 and 2 again, 53 in all.
    std::vector<std::string> expected;
    for (int v = 0; v <= 100; v += 2)
        expected.push_back("progress ms_5_progress_power=" + std::to_string(v));
    expected.push_back("progress ms_5_progress_power=0");
    expected.push_back("progress ms_5_progress_power=2");
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(rig.core.handleTimer(TimerId::ChargeAnimation));
    EXPECT_EQ(rig.view.calls(), expected);
}

TEST(PageConnectionSwitches, OtherTimersAreNotThePages)
{
    PageRig rig;
    // False leaves the timer to whoever else handles it, and the empty logs show that the page did
    // not kill or restart it on the way.
    for (const TimerId id : {TimerId::DpiPopupClose, TimerId::Rescan24G, TimerId::DeferredApply, TimerId::SettingsScroll,
                             TimerId::SettingsCheck, TimerId::StartSettled})
        EXPECT_FALSE(rig.core.handleTimer(id)) << id;
    EXPECT_TRUE(rig.view.calls().empty());
    EXPECT_TRUE(rig.target.log().empty());
}

// What a step showed of the settings access: "read-only", "writable", or "" for nothing.
std::string accessShown(const RecordingView& view)
{
    // The hint and the apply button have to agree. A step that shows the hint without disabling
    // the button, or touches the button both ways, falls through to the last branch and comes out
    // as mixed, which matches no expected text.
    const std::string hint(kReadOnlyHint);
    std::string shown;
    // No hint line leaves the result empty; with several, the last one decides.
    for (const std::string& line : view.calls()) {
        if (line == "show " + hint && view.has("disable ms_5_apply_btn") && !view.has("enable ms_5_apply_btn"))
            shown = "read-only";
        else if (line == "hide " + hint && view.has("enable ms_5_apply_btn") && !view.has("disable ms_5_apply_btn"))
            shown = "writable";
        else if (line.ends_with(" " + hint))
            shown = "mixed";
    }
    return shown;
}

TEST(PageConnectionSwitches, TheSettingsAreReadOnlyWhileA4kReceiverIsTheOnlyLink)
{
    struct Step {
        const char* what;
        std::function<void(PageRig&)> act;
        const char* shown;
    };
    // An arrival takes two calls, the plug event and the timer that ends the pause.
    const auto cableArrives = [](PageRig& rig) {
        rig.core.onCableEvent(message::CablePlug{true});
        rig.core.handleTimer(TimerId::CableArrival);
    };
    // The steps build on each other. The cable takes family A off but not B, so its removal leaves
    // B alone and read-only. Bluetooth takes B off as well, so B has to be brought back before
    // Bluetooth going down can give read-only again. With no link left the settings are writable.
    const Step steps[] = {
        {"4 kHz A up alone", [](PageRig& r) { r.core.set4kConnected(Link::Receiver4kA, true); }, "read-only"},
        {"4 kHz B up beside it", [](PageRig& r) { r.core.set4kConnected(Link::Receiver4kB, true); }, ""},
        {"cable arrives (family B stays)", cableArrives, "writable"},
        {"cable removed", [](PageRig& r) { r.core.onCableEvent(message::CablePlug{false}); }, "read-only"},
        {"2.4 GHz up", [](PageRig& r) { r.core.switch24(true); }, "writable"},
        {"2.4 GHz watchdog", [](PageRig& r) { r.core.handleTimer(TimerId::Watchdog24G); }, "read-only"},
        {"Bluetooth up takes the receivers off", [](PageRig& r) { r.core.bleSwitch(true); }, "writable"},
        {"4 kHz B back beside Bluetooth", [](PageRig& r) { r.core.set4kConnected(Link::Receiver4kB, true); }, ""},
        {"Bluetooth down", [](PageRig& r) { r.core.bleSwitch(false); }, "read-only"},
        {"4 kHz B watchdog: nothing left", [](PageRig& r) { r.core.handleTimer(TimerId::Watchdog4kB); }, "writable"},
    };
    // One rig serves the whole table, so the order of the steps matters.
    PageRig rig;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared so that only this step's lines are read; an empty result means that the step did
        // not show the access again.
        rig.view.clear();
        step.act(rig);
        EXPECT_EQ(accessShown(rig.view), step.shown);
    }
}

} // namespace
} // namespace kestrova::test
