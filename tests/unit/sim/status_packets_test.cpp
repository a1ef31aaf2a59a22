// Status packets as the mouse sends them on each connection: write acknowledgements on the
// 2.4 GHz receiver, battery packets on the virtual clock, and changes made on the mouse.

#include "sim_rig.h"

namespace kestrova::test {
namespace {

// Bytes 3 and 4 add up to 0xFF (0x02 + 0xFD). The mouse takes this write; a test below breaks the
// pair to have it refused.
const ByteVector kPolling500{0x06, 0x09, 0x01, 0x02, 0xFD, 0, 0, 0, 0};

ByteVector inputReport(std::uint8_t code, std::uint8_t value, std::uint8_t level)
{
    return {0x03, 0x03, code, value, level, 0, 0, 0};
}

// Packs the same values as bytes 1 to 4 of `inputReport` into two words, low byte first: code
// 0x40, value 1, level 57 gives 0x4003 and 0x3901.
MonitorMessage cableEvent(std::uint8_t code, std::uint8_t value, std::uint8_t level)
{
    return message::CableStatus{static_cast<std::uint16_t>(code * 256 + 3), static_cast<std::uint16_t>(level * 256 + value)};
}

// One of each connection, all up and listened to.
class StatusPackets : public SimRig {
protected:
    void SetUp() override
    {
        connectCable();
        r24 = mouse.addReceiver(Link::Receiver24);
        r4kA = mouse.addReceiver(Link::Receiver4kA);
        r4kB = mouse.addReceiver(Link::Receiver4kB);
        in24 = open(r24, CollectionRole::Input);
        in4kA = open(r4kA, CollectionRole::Input);
        in4kB = open(r4kB, CollectionRole::Input);
        mouse.setBluetooth(true);
        ASSERT_GT(subscribeBluetooth(), 0);
        // Drops what the cable reported during setup, so that exact comparisons in the tests start
        // from an empty list.
        monitor.clear();
    }

    struct Seen {
        std::vector<MonitorMessage> cable;
        std::vector<ByteVector> r24, r4kA, r4kB, ble;
    };
    // Returns what arrived on the five connections since the previous call and leaves them empty.
    // The two lists must be copied before they are cleared; `drain` empties the receiver queues by
    // reading.
    Seen take()
    {
        Seen s{monitor, drain(in24), drain(in4kA), drain(in4kB), notifications};
        monitor.clear();
        notifications.clear();
        return s;
    }

    int r24 = -1, r4kA = -1, r4kB = -1;
    HidHandle in24 = 0, in4kA = 0, in4kB = 0;
};

TEST_F(StatusPackets, ReceiverAcknowledgesEachAcceptedWriteAndRefusesBadOnes)
{
    const HidHandle out = open(r24, CollectionRole::Output);
    // The return value counts the bytes handed over and says nothing about acceptance: the refused
    // report below returns 9 too. The verdict is in the 0x50 packet, value 0 for taken, 1 for
    // refused.
    ASSERT_EQ(hid.sendFeatureReport(out, kPolling500), 9);
    EXPECT_EQ(drain(in24), (std::vector<ByteVector>{inputReport(0x50, 0, 0)}));

    ByteVector bad = kPolling500;
    bad[4] = 0xFC;
    ASSERT_EQ(hid.sendFeatureReport(out, bad), 9);
    EXPECT_EQ(drain(in24), (std::vector<ByteVector>{inputReport(0x50, 1, 0)}));

    // A query is not a settings write: no acknowledgement packet.
    ASSERT_EQ(hid.sendFeatureReport(out, ByteVector{0xA0, 0x06, 0x09, 0, 1, 0, 0, 0}), 8);
    EXPECT_TRUE(drain(in24).empty());
    // Nothing of this reaches the other connections.
    const Seen seen = take();
    EXPECT_TRUE(seen.cable.empty());
    EXPECT_TRUE(seen.ble.empty());
    EXPECT_TRUE(seen.r4kA.empty());
}

TEST_F(StatusPackets, AcknowledgementArrivesAfterTheSetDelay)
{
    mouse.setAckDelay(Milliseconds{600});
    const HidHandle out = open(r24, CollectionRole::Output);
    ASSERT_EQ(hid.sendFeatureReport(out, kPolling500), 9);
    clock.advance(Milliseconds{599});
    EXPECT_TRUE(drain(in24).empty());
    clock.advance(Milliseconds{1});
    EXPECT_EQ(drain(in24), (std::vector<ByteVector>{inputReport(0x50, 0, 0)}));
}

TEST_F(StatusPackets, BatteryPacketsComeAtTheIntervalWhileTheMouseIsOn)
{
    mouse.setBattery(57);
    // `setBattery` sends a packet of its own, which would spoil the counts below.
    take();
    mouse.setBatteryInterval(Milliseconds{1000});
    // Ticks fall at 1000, 2000 and 3000 ms, so three packets; the remaining 500 ms count towards
    // the next.
    clock.advance(Milliseconds{3500});
    Seen seen = take();
    EXPECT_EQ(seen.cable, std::vector<MonitorMessage>(3, cableEvent(0x40, 1, 57)));
    EXPECT_EQ(seen.r24, std::vector<ByteVector>(3, inputReport(0x40, 1, 57)));
    EXPECT_EQ(seen.r4kA, std::vector<ByteVector>(3, inputReport(0x40, 1, 57)));
    EXPECT_EQ(seen.r4kB, std::vector<ByteVector>(3, inputReport(0x40, 1, 57)));
    EXPECT_EQ(seen.ble, std::vector<ByteVector>(3, ByteVector{0x03, 0x40, 0x01, 57}));

    // Switched off, the receivers hear nothing more, so their watchdogs run out.
    mouse.setPowered(false);
    clock.advance(Milliseconds{2000});
    seen = take();
    EXPECT_TRUE(seen.r24.empty());
    EXPECT_TRUE(seen.r4kA.empty());
    // The cable goes on reporting with the mouse switched off: the clock runs from 3500 to 5500 ms
    // and passes the ticks at 4000 and 5000.
    EXPECT_EQ(seen.cable.size(), 2u);

    // Interval 0 stops the packets; at 1000 ms, the next 5000 ms would have brought five.
    mouse.setBatteryInterval(Milliseconds{0});
    clock.advance(Milliseconds{5000});
    EXPECT_TRUE(take().cable.empty());
}

TEST_F(StatusPackets, ChargingStateTravelsInTheBatteryValue)
{
    mouse.setBattery(80);
    mouse.setCharging(true);
    mouse.setBattery(100);
    mouse.setCharging(false);
    const Seen seen = take();
    // One packet for each of the four calls. The value is 1 when not charging, 3 while charging at
    // 80 and 2 while charging at 100, so a new level alone can change it.
    EXPECT_EQ(seen.r24, (std::vector<ByteVector>{inputReport(0x40, 1, 80), inputReport(0x40, 3, 80),
                                                 inputReport(0x40, 2, 100), inputReport(0x40, 1, 100)}));
    EXPECT_EQ(seen.cable.back(), cableEvent(0x40, 1, 100));
}

TEST_F(StatusPackets, DpiButtonSendsTheStageInEachConnectionsForm)
{
    DeviceState s = mouse.state();
    // `activeStage` counts from 1 but `stages` is indexed from 0, so index 2 is the stage right
    // after this one.
    s.activeStage = 2;
    s.stages[2].enabled = false; // stage 3 is skipped
    mouse.setState(s);
    mouse.pressDpiButton();
    EXPECT_EQ(mouse.state().activeStage, 4);
    const Seen seen = take();
    // Cable, 2.4 GHz and Bluetooth carry the stage in the high nibble (4 * 16 = 0x40), the 4 kHz
    // receivers as plain 4. Finding exactly one packet also shows that `setState` sends none.
    EXPECT_EQ(seen.cable, (std::vector<MonitorMessage>{cableEvent(0x10, 0x40, 0)}));
    EXPECT_EQ(seen.r24, (std::vector<ByteVector>{inputReport(0x10, 0x40, 0)}));
    EXPECT_EQ(seen.r4kA, (std::vector<ByteVector>{inputReport(0x10, 4, 0)}));
    EXPECT_EQ(seen.r4kB, (std::vector<ByteVector>{inputReport(0x10, 4, 0)}));
    EXPECT_EQ(seen.ble, (std::vector<ByteVector>{{0x03, 0x10, 0x40, 0}}));

    // From the last enabled stage the button wraps round to the first.
    s.activeStage = 6;
    mouse.setState(s);
    mouse.pressDpiButton();
    EXPECT_EQ(mouse.state().activeStage, 1);
    EXPECT_EQ(take().r24, (std::vector<ByteVector>{inputReport(0x10, 0x10, 0)}));
}

TEST_F(StatusPackets, PollingAndLightingChangesAreReported)
{
    DeviceState s = mouse.state();
    // Gives the high nibble expected below: 3 + 1 = 4, beside 2 + 1 = 3 for the polling change,
    // makes 0x43.
    s.highSpeedPolling = 3;
    mouse.setState(s);
    mouse.changePolling(2);
    Seen seen = take();
    EXPECT_EQ(mouse.state().pollingInterval, 2);
    EXPECT_EQ(seen.cable, (std::vector<MonitorMessage>{cableEvent(0x20, 2, 0)}));
    EXPECT_EQ(seen.r24, (std::vector<ByteVector>{inputReport(0x20, 2, 0)}));
    // The 4 kHz receivers carry both options, each plus one, one per nibble.
    EXPECT_EQ(seen.r4kA, (std::vector<ByteVector>{inputReport(0x20, 0x43, 0)}));
    EXPECT_EQ(seen.r4kB, (std::vector<ByteVector>{inputReport(0x20, 0x43, 0)}));

    mouse.changeHighSpeedPolling(6);
    // The high nibble is now 6 + 1 = 7 and the low one still 3 from the earlier change. `take`
    // also empties the other connections, so the lighting check sees no leftovers.
    EXPECT_EQ(take().r4kA, (std::vector<ByteVector>{inputReport(0x20, 0x73, 0)}));

    mouse.changeLightingMode(7);
    seen = take();
    EXPECT_EQ(mouse.state().lighting.mode, 7);
    EXPECT_EQ(seen.r24, (std::vector<ByteVector>{inputReport(0x70, 7, 0)}));
    EXPECT_EQ(seen.ble, (std::vector<ByteVector>{{0x03, 0x70, 7, 0}}));

    // Values the mouse does not have change nothing and send nothing.
    mouse.changePolling(3);
    mouse.changeHighSpeedPolling(7);
    seen = take();
    EXPECT_TRUE(seen.r24.empty());
    EXPECT_EQ(mouse.state().pollingInterval, 2);
}

TEST_F(StatusPackets, UnpairedReceiverHearsNothingFromTheMouse)
{
    const int other = mouse.addReceiver(Link::Receiver24, ReceiverOptions{true, false, {}});
    const HidHandle in = open(other, CollectionRole::Input);
    const HidHandle out = open(other, CollectionRole::Output);
    mouse.setBattery(50);
    EXPECT_TRUE(drain(in).empty());
    // The receiver takes all nine bytes though the write never reaches the mouse: no 0x50 packet
    // follows, neither taken nor refused, and the log ends with `Lost`.
    EXPECT_EQ(hid.sendFeatureReport(out, kPolling500), 9);
    EXPECT_TRUE(drain(in).empty());
    EXPECT_EQ(mouse.state().pollingInterval, factoryState().pollingInterval);
    EXPECT_EQ(mouse.log().back().outcome, Outcome::Lost);
}

} // namespace
} // namespace kestrova::test
