// The cable's arrival, settling pause, use and removal through the cable module's monitor, and
// Bluetooth coming up while the cable is still plugged, against the virtual mouse.

#include <gtest/gtest.h>

#include "common/messages.h"
#include "runtime_rig.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// An edit of the lighting colour, applied; returns once the worker is done.
void applyEdit(RuntimeRig& rig, std::uint8_t red)
{
    rig.editRecord([&](ProfileConfig& c) { c.lightColour.red = red; });
    rig.mouse.clearLog();
    rig.runtime->requestJob(WorkerJob::Apply);
    rig.runtime->waitUntilIdle();
}

TEST(CableSequence, ArrivalOpensAfterASecondRemovalClosesAndTheNextArrivalOpensAgain)
{
    RuntimeRig rig;
    rig.start();
    ASSERT_EQ(rig.mode().wiredState.load(), WIRED_NEVER_SEEN);

    rig.mouse.plugCable(true);
    rig.deliver();
    // The cable module announces the cable at once; the device is opened only after it settled.
    rig.run(990ms);
    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_NEVER_SEEN);
    EXPECT_FALSE(rig.cable.featureDeviceOpen());
    rig.run(kStep);
    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_OPEN);
    EXPECT_TRUE(rig.cable.featureDeviceOpen());
    EXPECT_TRUE(rig.mode().anyConnected.load());
    EXPECT_TRUE(rig.view.has("show ms_5_wired"));
    EXPECT_TRUE(rig.view.has("tab device_tab_switch=5"));

    // Reports go over the cable, and the mouse's status packets come back through its monitor.
    applyEdit(rig, 2);
    EXPECT_EQ(rig.acceptedReports(), (std::vector<std::string>{"prologue", "lighting report"}));
    EXPECT_EQ(rig.linksOfAcceptedReports(), (std::vector<Link>{Link::Cable, Link::Cable}));
    EXPECT_EQ(rig.mouse.state().lighting.colour.red, 2);
    const std::uint8_t stageBefore = rig.mouse.state().activeStage;
    rig.mouse.pressDpiButton();
    ASSERT_NE(rig.mouse.state().activeStage, stageBefore);
    rig.deliver();
    EXPECT_EQ(rig.record().currentStage + 1, rig.mouse.state().activeStage);
    EXPECT_EQ(rig.lastApplied().currentStage, rig.record().currentStage);

    rig.mouse.plugCable(false);
    rig.deliver();
    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_CLOSED);
    EXPECT_FALSE(rig.cable.featureDeviceOpen());
    EXPECT_FALSE(rig.mode().anyConnected.load());
    EXPECT_FALSE(rig.window.running(TimerId::ChargeAnimation));
    EXPECT_TRUE(rig.view.has("tab device_tab_switch=0"));

    // Removed within the settling pause, a cable is not opened.
    rig.mouse.plugCable(true);
    rig.deliver();
    rig.run(500ms);
    rig.mouse.plugCable(false);
    rig.deliver();
    rig.run(1000ms);
    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_CLOSED);
    EXPECT_FALSE(rig.cable.featureDeviceOpen());

    rig.mouse.plugCable(true);
    rig.deliver();
    rig.run(1000ms);
    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_OPEN);
    EXPECT_TRUE(rig.cable.featureDeviceOpen());
    applyEdit(rig, 3);
    EXPECT_EQ(rig.linksOfAcceptedReports(), (std::vector<Link>{Link::Cable, Link::Cable}));
}

TEST(CableSequence, ArrivalTakesOverFromTheReceiver)
{
    RuntimeRig rig;
    rig.mouse.addReceiver(Link::Receiver24);
    rig.mouse.setBatteryInterval(2000ms);
    rig.start();
    ASSERT_TRUE(rig.runUntil([&] { return rig.mode().receiver24Connected.load(); }, 2100ms));

    rig.mouse.plugCable(true);
    rig.mouse.setCharging(true);
    rig.deliver();
    rig.run(1000ms);

    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_OPEN);
    EXPECT_FALSE(rig.mode().receiver24Connected.load());
    // While the mouse charges on its cable, its packets through the receiver keep it off.
    rig.run(4000ms);
    EXPECT_FALSE(rig.mode().receiver24Connected.load());
    applyEdit(rig, 2);
    EXPECT_EQ(rig.linksOfAcceptedReports(), (std::vector<Link>{Link::Cable, Link::Cable}));

    // Unplugged, the mouse is back on its battery and the receiver's next packet takes over.
    rig.mouse.plugCable(false);
    rig.mouse.setCharging(false);
    rig.deliver();
    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_CLOSED);
    EXPECT_TRUE(rig.runUntil([&] { return rig.mode().receiver24Connected.load(); }, 2100ms));
    EXPECT_TRUE(rig.mode().anyConnected.load());
}

TEST(BluetoothWhileCabled, WritesMoveToBluetoothAndTheCableIsLeftOpenButUnused)
{
    RuntimeRig rig;
    rig.mouse.plugCable(true);
    rig.start();
    ASSERT_EQ(rig.mode().wiredState.load(), WIRED_OPEN);

    rig.mouse.setBluetooth(true);
    rig.deliver();

    EXPECT_TRUE(rig.mode().bleConnected.load());
    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_CLOSED);
    EXPECT_TRUE(rig.mode().anyConnected.load());
    EXPECT_TRUE(rig.cable.featureDeviceOpen());
    EXPECT_TRUE(rig.view.has("show ms_5_BLE"));

    // The mouse takes a subscription two seconds after it connected.
    rig.run(1990ms);
    EXPECT_EQ(rig.gatt.subscriptions(), 0u);
    rig.run(kStep);
    EXPECT_EQ(rig.gatt.subscriptions(), 1u);

    applyEdit(rig, 2);
    EXPECT_EQ(rig.acceptedReports(), (std::vector<std::string>{"prologue", "lighting report"}));
    EXPECT_EQ(rig.linksOfAcceptedReports(), (std::vector<Link>{Link::Bluetooth, Link::Bluetooth}));
    EXPECT_EQ(rig.mouse.state().lighting.colour.red, 2);

    // The mouse's status packets arrive as notifications.
    rig.mouse.setBattery(47);
    EXPECT_EQ(rig.runtime->page().battery().level, 47);

    // Bluetooth going away ends the subscription; the cable path is not taken up again by itself.
    rig.mouse.setBluetooth(false);
    rig.deliver();
    EXPECT_FALSE(rig.mode().bleConnected.load());
    EXPECT_EQ(rig.gatt.subscriptions(), 0u);
    EXPECT_EQ(rig.mode().wiredState.load(), WIRED_CLOSED);
}

} // namespace
} // namespace kestrova::test
