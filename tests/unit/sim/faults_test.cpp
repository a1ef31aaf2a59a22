// Faults on command: lost and refused acknowledgements, failing writes, late or missing answers,
// silence, a connection pulled out during a write, short reads.

#include "sim_rig.h"

namespace kestrova::test {
namespace {

const ByteVector kPolling500{0x06, 0x09, 0x01, 0x02, 0xFD, 0, 0, 0, 0};
const ByteVector kDpiQuery{0xA0, 0x04, 0x38, 0, 1, 0, 0, 0};
const ByteVector kBleQuery{0xA0, 0x08, 0, 0, 0, 0, 0, 0};

ByteVector macroPage(std::uint8_t page)
{
    ByteVector r(131, 0);
    r[0] = 0x09;
    r[1] = 0x83;
    r[2] = page;
    r[28] = 1;
    r[29] = 10;
    r[30] = 4;
    return sealed(r, 129);
}

class Faults : public SimRig {
protected:
    void SetUp() override
    {
        connectCable();
        r24 = mouse.addReceiver(Link::Receiver24);
        r4k = mouse.addReceiver(Link::Receiver4kA);
        out24 = open(r24, CollectionRole::Output);
        in24 = open(r24, CollectionRole::Input);
        out4k = open(r4k, CollectionRole::Output);
        in4k = open(r4k, CollectionRole::Input);
        mouse.setBluetooth(true);
        subscribeBluetooth();
    }
    void set(void (*change)(SimFaults&))
    {
        SimFaults f = mouse.faults();
        change(f);
        mouse.setFaults(f);
    }
    bool readDpiThroughCable()
    {
        ByteVector buffer(56, 0);
        buffer[0] = 0x04;
        return cable.getFeature(buffer) == 56;
    }

    int r24 = -1, r4k = -1;
    HidHandle out24 = 0, in24 = 0, out4k = 0, in4k = 0;
};

TEST_F(Faults, AcknowledgementsCanBeDroppedOrRefused)
{
    set([](SimFaults& f) { f.dropAcks = true; });
    ASSERT_EQ(hid.sendFeatureReport(out24, kPolling500), 9);
    EXPECT_TRUE(drain(in24).empty());
    EXPECT_EQ(mouse.state().pollingInterval, 2); // the write itself was taken

    set([](SimFaults& f) { f = SimFaults{}; f.refuseAcks = true; });
    ASSERT_EQ(hid.sendFeatureReport(out24, kPolling500), 9);
    EXPECT_EQ(drain(in24), (std::vector<ByteVector>{{0x03, 0x03, 0x50, 0x01, 0, 0, 0, 0}}));
}

TEST_F(Faults, FailedWritesNeverReachTheMouse)
{
    set([](SimFaults& f) { f.failWrites = 4; });
    EXPECT_EQ(cable.setFeature(kPolling500), kTransferFailed);
    EXPECT_EQ(hid.sendFeatureReport(out24, kPolling500), -1);
    EXPECT_EQ(hid.write(out4k, query4k(0x06, 9)), -1);
    EXPECT_FALSE(gatt.write(bluetoothServicePath(), kGattWriteCharacteristic, kPolling500));
    EXPECT_EQ(mouse.state().pollingInterval, factoryState().pollingInterval);
    EXPECT_EQ(mouse.lostCount(), 4);
    EXPECT_TRUE(drain(in24).empty());
    EXPECT_TRUE(drain(out4k).empty());
    EXPECT_TRUE(transferred(cable.setFeature(kPolling500)));
    EXPECT_EQ(mouse.state().pollingInterval, 2);

    set([](SimFaults& f) { f.failWrites = -1; });
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cable.setFeature(kPolling500), kTransferFailed);
    set([](SimFaults& f) { f.failWrites = 0; });
    EXPECT_TRUE(transferred(cable.setFeature(kPolling500)));
}

TEST_F(Faults, LateAnswersBecomeReadableAfterTheDelay)
{
    set([](SimFaults& f) { f.answerDelay = Milliseconds{300}; });
    cable.setFeature(kDpiQuery);
    EXPECT_FALSE(readDpiThroughCable());
    clock.advance(Milliseconds{200});
    cable.setFeature(kDpiQuery); // asked again while it is still preparing: no new wait
    EXPECT_FALSE(readDpiThroughCable());
    clock.advance(Milliseconds{100});
    EXPECT_TRUE(readDpiThroughCable());
    // Asked again once the answer is ready (the reader's retry landing just then): it stays ready.
    cable.setFeature(kDpiQuery);
    EXPECT_TRUE(readDpiThroughCable());

    gatt.write(bluetoothServicePath(), kGattWriteCharacteristic, kBleQuery);
    EXPECT_TRUE(notifications.empty());
    clock.advance(Milliseconds{300});
    EXPECT_EQ(notifications.size(), 1u);

    // A waiting read of the 4 kHz receiver sees the answer arrive.
    hid.write(out4k, query4k(0x06, 9));
    const Milliseconds before = clock.now();
    ByteVector buffer(64, 0);
    EXPECT_EQ(hid.readTimeout(out4k, buffer, 1000), 64);
    EXPECT_EQ(clock.now() - before, Milliseconds{300});
    EXPECT_EQ(buffer[2], 0xA0);
}

TEST_F(Faults, QueriesCanGoUnanswered)
{
    set([](SimFaults& f) { f.noAnswers = true; });
    cable.setFeature(kDpiQuery);
    ByteVector ack(8, 0);
    ack[0] = 0xA0;
    ASSERT_EQ(cable.getFeature(ack), 8);
    EXPECT_EQ(ack[1], 1); // taken, but never answered
    clock.advance(Milliseconds{10000});
    EXPECT_FALSE(readDpiThroughCable());
    gatt.write(bluetoothServicePath(), kGattWriteCharacteristic, kBleQuery);
    hid.write(out4k, query4k(0x06, 9));
    clock.advance(Milliseconds{10000});
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(drain(out4k).empty());
}

TEST_F(Faults, SilentMouseSendsNoPacketsButStillTakesWrites)
{
    set([](SimFaults& f) { f.silent = true; });
    monitor.clear();
    mouse.setBatteryInterval(Milliseconds{500});
    clock.advance(Milliseconds{2000});
    mouse.pressDpiButton();
    hid.sendFeatureReport(out24, kPolling500);
    hid.write(out4k, query4k(0x06, 9));
    EXPECT_TRUE(monitor.empty());
    EXPECT_TRUE(drain(in24).empty());
    EXPECT_TRUE(drain(in4k).empty());
    EXPECT_TRUE(drain(out4k).empty());
    EXPECT_TRUE(notifications.empty());
    EXPECT_EQ(mouse.state().pollingInterval, 2);
}

TEST_F(Faults, ConnectionPulledOutDuringAMacroPage)
{
    struct Case {
        const char* name;
        std::function<int(const ByteVector&)> send;
        std::function<bool()> stillThere;
    };
    const std::vector<Case> cases{
        {"cable", [this](const ByteVector& c) { return transferred(cable.setFeature(c)) ? 1 : 0; },
         [this] { return mouse.cablePlugged(); }},
        {"2.4 GHz", [this](const ByteVector& c) { return hid.sendFeatureReport(out24, c) > 0 ? 1 : 0; },
         [this] { return mouse.receiver(r24)->plugged; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        set([](SimFaults& f) { f.unplugAfter = 1; });
        const auto chunks = chunksOf(macroPage(3));
        EXPECT_EQ(c.send(chunks[0]), 1);
        EXPECT_EQ(c.send(chunks[1]), 0);
        EXPECT_EQ(c.send(chunks[2]), 0);
        EXPECT_FALSE(c.stillThere());
        EXPECT_TRUE(mouse.state().macroPages.empty());
        EXPECT_FALSE(changes.empty());
        EXPECT_EQ(changes.back().event, DeviceEvent::Removal);
        EXPECT_LT(mouse.faults().unplugAfter, 0); // it happens once
    }
    EXPECT_EQ(monitor.back(), (MonitorMessage{message::CablePlug{false}}));
}

TEST_F(Faults, ShortReadsReturnHalfTheReport)
{
    set([](SimFaults& f) { f.shortReads = true; });
    cable.setFeature(kDpiQuery);
    ByteVector buffer(56, 0);
    buffer[0] = 0x04;
    ASSERT_EQ(cable.getFeature(buffer), 28); // the count tells the reader it is short
    EXPECT_NE(buffer[5], 0);               // enabled stages, within the first half
    EXPECT_EQ(buffer[52], 0);              // the checksum never came
    hid.sendFeatureReport(out24, kDpiQuery);
    ByteVector featureBuffer(56, 0);
    featureBuffer[0] = 0x04;
    EXPECT_EQ(hid.getFeatureReport(out24, featureBuffer), 28);
    mouse.setBattery(70);
    ByteVector report(100, 0);
    hid.setNonblocking(in24, true);
    EXPECT_EQ(hid.read(in24, report), 4);
    EXPECT_EQ(report[4], 0); // the level was cut off
}

} // namespace
} // namespace kestrova::test
