/*
 * Tests how device changes, timers and listener passes turn into rescans, open handles and
 * connection flags. A simulated mouse with its receivers sits behind a HID library that counts
 * enumerations, and the discovery under test reports to a recording sink, view and window target.
 * An arrival starts a timer, the timer's expiry enumerates, and a later listener pass reads the
 * mouse's report, which binds a receiver and turns the connection on. Time is a virtual clock
 * moved by the tests, so delays can be checked to the step.
 */
#include <gtest/gtest.h>

#include "connection/device_discovery.h"
#include "connection_fakes.h"
#include "common/messages.h"
#include "sim/sim_device_events.h"
#include "sim/sim_hid_api.h"
#include "sim/virtual_mouse.h"
#include "support/device_change_text.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

// An empty node stands for the USB device itself, a path for one of its HID collections.
DeviceChange arrival(std::uint16_t vendor, std::uint16_t product, unsigned bus = kBusUsb, std::string node = "")
{
    return DeviceChange{DeviceEvent::Arrival, vendor, product, bus, std::move(node), "2a7b3c4d"};
}
// The removal of a receiver's collection at `node` (empty: of its USB device).
DeviceChange removal(Link kind, std::string node)
{
    return DeviceChange{DeviceEvent::Removal, 0x1D57, receiverProductId(kind), kBusUsb, std::move(node), ""};
}

// The discovery goes through the counting library while the tests ask the simulation behind it for
// open handles. Members are declared so that each exists before the one that refers to it.
struct DiscoveryFixture : ::testing::Test {
    VirtualClock clock;
    VirtualMouse mouse{clock};
    SimHidApi sim{mouse, clock};
    test::CountingHid hid{sim};
    ConnectionMode mode;
    test::RecordingSink sink{mode};
    test::RecordingView view;
    test::RecordingTarget target{clock};
    DeviceDiscovery discovery{hid, mode, sink, target, view, nullptr};

    // Moves time on in 10 ms steps, delivering the changes that fall due and the timers the
    // window would run.
    void runUntil(Milliseconds end, const std::vector<std::pair<Milliseconds, DeviceChange>>& changes = {})
    {
        // The clock moves before changes are compared with it, and they must match exactly: a time
        // that is no 10 ms step, or is not after the current time, is never delivered. This also
        // lets a test pass the same list again to continue, without repeating what has already
        // happened.
        while (clock.now() < end) {
            clock.advance(10ms);
            for (const auto& [at, change] : changes)
                if (at == clock.now())
                    discovery.onDeviceChange(change);
            // Timers are looked at after the changes of the same step, and more than one may be
            // due.
            while (const std::optional<TimerId> id = target.takeDueTimer())
                discovery.onTimer(*id);
        }
    }

    std::string key(int receiver) const { return mouse.receiver(receiver)->instanceKey; }
};

// The four arrivals come at 100, 200, 300 and 400 ms. Each restarts the one timer, so a single
// rescan falls at 400 + 1000 = 1400 ms. Separate timers would have added rescans from 1100 ms on.
TEST_F(DiscoveryFixture, ArrivalsOverThreeHundredMillisecondsGiveOneRescanASecondAfterTheLast)
{
    const int id = mouse.addReceiver(Link::Receiver24, ReceiverOptions{false, true, ""});
    const auto arrivals = receiverDeviceChanges(id, Link::Receiver24, key(id));
    ASSERT_EQ(arrivals.size(), 4u);
    std::vector<std::pair<Milliseconds, DeviceChange>> changes;
    for (std::size_t n = 0; n < arrivals.size(); ++n)
        changes.emplace_back(Milliseconds{100 + 100 * static_cast<long long>(n)}, arrivals[n]);
    // The receiver was added unplugged. It must be plugged in before the timer runs out, or the
    // rescan would find nothing to open.
    mouse.plugReceiver(id, true);

    std::vector<long long> enumeratedAt;
    int seen = 0;
    while (clock.now() < 3000ms) {
        runUntil(clock.now() + 10ms, changes);
        // Looking at the count after each 10 ms step turns a change in it into the time of the
        // rescan.
        if (hid.enumerations(kReceiver24ProductId) != seen) {
            seen = hid.enumerations(kReceiver24ProductId);
            enumeratedAt.push_back(clock.now().count());
        }
    }

    EXPECT_EQ(enumeratedAt, std::vector<long long>{1400});
    EXPECT_EQ(hid.enumerations(kReceiver4kProductId), 0);
    EXPECT_EQ(discovery.family(Link::Receiver24).outputs().size(), 1u);
    EXPECT_EQ(discovery.family(Link::Receiver24).listenerCount(), 1u);
}

// The ids, their pairing and the bus all count: the same ids on the Bluetooth bus, a neighbouring
// vendor or product, and a removal start nothing. The change is still reported as handled in each
// case.
TEST_F(DiscoveryFixture, OnlyReceiverAndCompanionArrivalsStartRescanTimers)
{
    const struct {
        DeviceChange change;
        bool rescan24;
        bool rescan4k;
    } cases[] = {
        {arrival(0x1D57, 0xFA60, kBusUsb, "/dev/hidraw3"), true, false}, // a collection
        {arrival(0x1D57, 0xFA60), true, false},                          // the USB device
        {arrival(0x1D57, 0xFA65), false, false},
        {arrival(0x331A, 0x5043), false, true},
        {arrival(0x1D57, 0x2403), false, false},
        {arrival(0x1D58, 0xFA60), false, false},
        {arrival(0x1D57, 0xFA61), false, false},
        {arrival(0x1D57, 0xFA60, kBusBluetooth, "/dev/hidraw7"), false, false},
        {removal(Link::Receiver24, ""), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::deviceChangeText(c.change));
        // The rows share one target, so a timer left running by the row before would pass for this
        // row's own.
        target.killTimer(TimerId::Rescan24G);
        target.killTimer(TimerId::Rescan4k);
        sink.calls.clear();

        EXPECT_TRUE(discovery.onDeviceChange(c.change));

        EXPECT_EQ(target.running(TimerId::Rescan24G), c.rescan24);
        EXPECT_EQ(target.running(TimerId::Rescan4k), c.rescan4k);
        // The Bluetooth check sees every change first.
        EXPECT_EQ(sink.calls.lines(),
                  std::vector<std::string>{"bleDeviceChange " + test::deviceChangeText(c.change)});
    }
}

// Arrivals at 50 ms put the rescan at 1050 ms, hence the check that nothing was enumerated at
// 1040. The two enumerations are one for each family, as both look for the same product id.
TEST_F(DiscoveryFixture, CompanionArrivalRescansBothFourKilohertzFamilies)
{
    const int id = mouse.addReceiver(Link::Receiver4kA);
    std::vector<std::pair<Milliseconds, DeviceChange>> changes;
    for (const DeviceChange& change : receiverDeviceChanges(id, Link::Receiver4kA, key(id)))
        changes.emplace_back(50ms, change);

    runUntil(1040ms, changes);
    EXPECT_EQ(hid.enumerations(kReceiver4kProductId), 0);
    runUntil(1050ms, changes);

    EXPECT_EQ(hid.enumerations(kReceiver4kProductId), 2);
    EXPECT_EQ(hid.enumerations(kReceiver24ProductId), 0);
    const auto outputs = discovery.family(Link::Receiver4kA).outputs();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].path, collectionPath(id, Link::Receiver4kA, CollectionRole::Output));
    // The timer does not go on running after its rescan; otherwise the enumeration would repeat.
    EXPECT_FALSE(target.running(TimerId::Rescan4k));
}

// With the foreign receiver listed first, taking the first output found would bind the wrong one.
// The binding has to follow the receiver through which the mouse's report came in.
TEST_F(DiscoveryFixture, TwoReceiversAreKeptApartByInstanceKey)
{
    // The receiver the mouse is not paired with is listed first.
    const int other = mouse.addReceiver(Link::Receiver24, ReceiverOptions{true, false, ""});
    const int paired = mouse.addReceiver(Link::Receiver24);
    discovery.enumerateAll();
    ReceiverFamily& family = discovery.family(Link::Receiver24);
    ASSERT_EQ(family.listenerCount(), 2u);

    // The battery change makes the mouse send a report, which the pass then reads. Before that
    // nothing tells the two receivers apart.
    mouse.setBattery(70);
    discovery.runListenerPasses();

    const std::string pairedOutput = collectionPath(paired, Link::Receiver24, CollectionRole::Output);
    const std::string pairedInput = collectionPath(paired, Link::Receiver24, CollectionRole::Input);
    EXPECT_EQ(family.boundSlot().path, pairedOutput);
    HidHandle pairedInputHandle = 0;
    for (const DeviceSlot& in : family.inputs())
        if (in.path == pairedInput)
            pairedInputHandle = in.inputHandle;
    // Only the paired output is given an input handle, and it must be that of the input on the
    // same receiver. The other output keeps 0.
    for (const DeviceSlot& out : family.outputs())
        EXPECT_EQ(out.inputHandle, out.path == pairedOutput ? pairedInputHandle : 0u) << out.path;
    EXPECT_EQ(sink.calls.starting("decode24").size(), 1u);

    // Reports go to the receiver the mouse is paired with.
    mouse.clearLog();
    const std::vector<std::uint8_t> prologue{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0x02, 0x0A};
    // Sends through the handle the discovery published in the mode; the log then tells which
    // receiver it belonged to.
    sim.sendFeatureReport(mode.receiver24Output.load(), prologue);
    ASSERT_FALSE(mouse.log().empty());
    EXPECT_EQ(mouse.log().back().link, (SimLink{Link::Receiver24, paired}));
    EXPECT_NE(paired, other);
}

// Losing the bound output has to clear everything that refers to it: the flag, the slot and the
// published output handle, which would otherwise name a closed device. One handle closes; the
// others stay open.
TEST_F(DiscoveryFixture, RemovingTheOutputCollectionTurnsTheConnectionOff)
{
    const int id = mouse.addReceiver(Link::Receiver24);
    discovery.enumerateAll();
    mouse.setBattery(70);
    discovery.runListenerPasses();
    ASSERT_TRUE(mode.receiver24Connected.load());
    const std::size_t openBefore = sim.openHandles();

    discovery.onDeviceChange(removal(Link::Receiver24, collectionPath(id, Link::Receiver24, CollectionRole::Output)));

    EXPECT_EQ(sink.calls.starting("switch24").back(), "switch24 off");
    EXPECT_FALSE(mode.receiver24Connected.load());
    EXPECT_TRUE(discovery.family(Link::Receiver24).boundSlot().empty());
    EXPECT_EQ(mode.receiver24Output.load(), 0u);
    EXPECT_EQ(sim.openHandles(), openBefore - 1);
}

// After the input is gone the change to 60 is no longer decoded, so the count stays at the one
// from 70. The removal itself switches nothing off: the flag stays on until the watchdog acts.
TEST_F(DiscoveryFixture, RemovingOnlyTheInputCollectionLeavesTheConnectionToItsWatchdog)
{
    const int id = mouse.addReceiver(Link::Receiver24);
    discovery.enumerateAll();
    mouse.setBattery(70);
    discovery.runListenerPasses();

    discovery.onDeviceChange(removal(Link::Receiver24, collectionPath(id, Link::Receiver24, CollectionRole::Input)));
    mouse.setBattery(60);
    discovery.runListenerPasses();

    EXPECT_EQ(sink.calls.starting("switch24"), std::vector<std::string>{"switch24 on"});
    EXPECT_TRUE(mode.receiver24Connected.load());
    EXPECT_EQ(sink.calls.starting("decode24").size(), 1u);
}

// The slot is emptied in both rounds, but the sink is told only if the flag was still on, so a
// connection that has already ended is not ended twice.
TEST_F(DiscoveryFixture, FourKilohertzRemovalTurnsFamilyAOffOnlyWhileItIsOn)
{
    for (const bool stillOn : {true, false}) {
        SCOPED_TRACE(stillOn);
        sink.calls.clear();
        const int id = mouse.addReceiver(Link::Receiver4kA);
        discovery.enumerateAll();
        mouse.setBattery(70);
        discovery.runListenerPasses();
        ASSERT_TRUE(mode.receiver4kAConnected.load());
        if (!stillOn)
            mode.receiver4kAConnected = false; // its watchdog ran out first

        discovery.onDeviceChange(removal(Link::Receiver4kA, collectionPath(id, Link::Receiver4kA, CollectionRole::Output)));

        EXPECT_EQ(sink.calls.starting("set4k A off").size(), stillOn ? 1u : 0u);
        EXPECT_TRUE(discovery.family(Link::Receiver4kA).boundSlot().empty());
        // Both rounds use the same mouse, so this round's receiver must be gone before the next
        // one is added and enumerated.
        mouse.plugReceiver(id, false);
    }
}

// The whole cycle with changes coming from the simulated event source instead of a prepared list.
// Plugging in at 0 ms gives the rescan at 1000 ms, and unplugging is handled within the call, as
// its effects are checked right after it.
TEST_F(DiscoveryFixture, PlugBindAndUnplugAReceiver)
{
    SimDeviceEvents events(mouse);
    events.start([this](const DeviceChange& change) { discovery.onDeviceChange(change); });
    const int id = mouse.addReceiver(Link::Receiver24, ReceiverOptions{false, true, ""});

    mouse.plugReceiver(id, true);
    runUntil(1000ms);
    ASSERT_EQ(hid.enumerations(kReceiver24ProductId), 1);
    mouse.setBattery(64);
    discovery.runListenerPasses();
    ASSERT_TRUE(mode.receiver24Connected.load());
    // One handle for the output collection and one for the input. Both must be closed after
    // unplugging.
    EXPECT_EQ(sim.openHandles(), 2u);

    mouse.plugReceiver(id, false);

    EXPECT_EQ(sink.calls.starting("switch24"), (std::vector<std::string>{"switch24 on", "switch24 off"}));
    EXPECT_EQ(sim.openHandles(), 0u);
    EXPECT_EQ(mode.receiver24Output.load(), 0u);
    // A pass without a receiver must find nothing to read, so the count of decoded words stays at
    // one.
    discovery.runListenerPasses();
    EXPECT_EQ(sink.calls.starting("decode24").size(), 1u);
    events.stop();
}

// The calls are compared as a complete list in order: the option is shown and selected before the
// tab switches to 5, and hidden and deselected before it goes back to 0.
TEST_F(DiscoveryFixture, DeviceTabFollowsAnyConnection)
{
    const struct {
        int anyConnected;
        std::vector<std::string> calls;
    } cases[] = {
        {1, {"show option_device_5", "select option_device_5", "tab device_tab_switch=5"}},
        {0, {"hide option_device_5", "deselect option_device_5", "tab device_tab_switch=0"}},
    };
    for (const auto& c : cases) {
        view.clear();
        mode.anyConnected = c.anyConnected;
        discovery.onDeviceTabsUpdate();
        EXPECT_EQ(view.lines(), c.calls);
    }
}

// False tells the caller that the timer belongs to someone else, and such a timer must not set off
// a rescan.
TEST_F(DiscoveryFixture, OtherTimersAreNotOurs)
{
    EXPECT_FALSE(discovery.onTimer(TimerId::Watchdog24G));
    EXPECT_FALSE(discovery.onTimer(TimerId::BleSubscribe));
    EXPECT_EQ(hid.enumerations(kReceiver24ProductId), 0);
}

} // namespace
} // namespace kestrova
