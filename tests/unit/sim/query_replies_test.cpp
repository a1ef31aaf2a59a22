// Queries and the replies the mouse prepares, in the forms the program's read-back decodes.

#include "sim_rig.h"

namespace kestrova::test {
namespace {

DeviceState queriedState()
{
    DeviceState s = factoryState();
    const std::vector<std::uint16_t> dpi{1600, 26000, 50, 25, 15000, 800, 800, 800};
    for (std::size_t i = 0; i < 8; ++i) {
        s.stages[i].dpi = dpi[i];
        s.stages[i].enabled = i < 3;
        s.stages[i].colour = Rgb{static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(i + 2),
                                 static_cast<std::uint8_t>(i + 3)};
    }
    s.activeStage = 2;
    s.sensor = SensorOptions{1, 1, 0, 1};
    s.lighting = LightingSetting{5, 0x0A, 3, Rgb{0x12, 0x34, 0x56}};
    s.sleepTimer = 0x1F;
    s.lightOffTimer = 7;
    s.debounce = 9;
    s.pollingInterval = 2;
    s.highSpeedPolling = 5;
    return s;
}

// Stage values in units of 50 DPI minus one: 1600 -> 31, 26000 -> 519, 50 -> 0, 15000 -> 299;
// below 50 DPI the smallest value, 0.
ByteVector expectedDpiReply()
{
    ByteVector r(56, 0);
    r[0] = 0x04;
    r[1] = 0x38;
    r[2] = 0x01;
    r[3] = 0x11;
    r[4] = 0x01;
    r[5] = 0x07;
    const ByteVector low{0x1F, 0x07, 0x00, 0x00, 0x2B, 0x0F, 0x0F, 0x0F};
    const ByteVector high{0x00, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    for (std::size_t i = 0; i < 8; ++i) {
        r[8 + i] = low[i];
        r[16 + i] = high[i];
        r[25 + 3 * i] = static_cast<std::uint8_t>(i + 1);
        r[26 + 3 * i] = static_cast<std::uint8_t>(i + 2);
        r[27 + 3 * i] = static_cast<std::uint8_t>(i + 3);
    }
    r[24] = 2;
    r[49] = 1;
    return sealed(r, 52);
}

ByteVector expectedLightingReply()
{
    return sealed({0x05, 0x0F, 0x01, 0x50, 0x13, 0xFA, 0x12, 0x34, 0x56, 0x07, 0x09, 0, 0, 0, 0}, 11);
}

const ByteVector kExpectedPollingReply{0x06, 0x09, 0x01, 0x52, 0xAD, 0, 0, 0, 0};

ByteVector featureQuery(std::uint8_t id, std::uint8_t length) { return {0xA0, id, length, 0, 1, 0, 0, 0}; }

struct ReplyCase {
    std::uint8_t id;
    std::uint8_t length;
    ByteVector expected;
};

std::vector<ReplyCase> replyCases()
{
    return {{0x06, 9, kExpectedPollingReply}, {0x04, 56, expectedDpiReply()}, {0x05, 15, expectedLightingReply()}};
}

class QueryReplies : public SimRig {
protected:
    void SetUp() override { mouse.setState(queriedState()); }
};

TEST_F(QueryReplies, CableQueryIsAcknowledgedAndAnsweredByTheNextRead)
{
    connectCable();
    for (const ReplyCase& c : replyCases()) {
        SCOPED_TRACE(static_cast<int>(c.id));
        ASSERT_TRUE(transferred(cable.setFeature(featureQuery(c.id, c.length))));
        ByteVector ack(8, 0);
        ack[0] = 0xA0;
        ASSERT_EQ(cable.getFeature(ack), 8);
        EXPECT_EQ(ack, (ByteVector{0xA0, 0x01, c.id, c.length, 0, 0, 0, 0}));
        ByteVector reply(200, 0);
        reply[0] = c.id;
        ASSERT_EQ(cable.getFeature(std::span(reply).first(c.length)), c.length);
        EXPECT_EQ(ByteVector(reply.begin(), reply.begin() + c.length), c.expected);
    }
}

TEST_F(QueryReplies, OnlyTheQueriedReportCanBeRead)
{
    connectCable();
    ByteVector buffer(56, 0);
    buffer[0] = 0x04;
    EXPECT_EQ(cable.getFeature(buffer), kTransferFailed); // nothing asked for yet

    cable.setFeature(featureQuery(0x05, 15));
    EXPECT_EQ(cable.getFeature(buffer), kTransferFailed); // the lighting report was asked for, not the DPI one

    // A refused query leaves nothing prepared: the acknowledgement says so.
    cable.setFeature(featureQuery(0x05, 14));
    ByteVector ack(8, 0);
    ack[0] = 0xA0;
    ASSERT_EQ(cable.getFeature(ack), 8);
    EXPECT_EQ(ack[1], 0);
    buffer[0] = 0x05;
    EXPECT_EQ(cable.getFeature(std::span(buffer).first(15)), kTransferFailed);
}

TEST_F(QueryReplies, ReceiverFeaturePathAnswersLikeTheCable)
{
    const int id = mouse.addReceiver(Link::Receiver24);
    const HidHandle out = open(id, CollectionRole::Output);
    for (const ReplyCase& c : replyCases()) {
        SCOPED_TRACE(static_cast<int>(c.id));
        ASSERT_EQ(hid.sendFeatureReport(out, featureQuery(c.id, c.length)), 8);
        ByteVector reply(200, 0);
        reply[0] = c.id;
        ASSERT_EQ(hid.getFeatureReport(out, std::span(reply).first(c.length)), c.length);
        EXPECT_EQ(ByteVector(reply.begin(), reply.begin() + c.length), c.expected);
    }
}

TEST_F(QueryReplies, BluetoothAnswersOneNotificationWithAllThreeBlocks)
{
    mouse.setBluetooth(true);
    ASSERT_GT(subscribeBluetooth(), 0);
    ASSERT_TRUE(gatt.write(bluetoothServicePath(), kGattWriteCharacteristic, ByteVector{0xA0, 0x08, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(notifications.size(), 1u);
    const ByteVector& n = notifications[0];
    ASSERT_EQ(n.size(), 64u);
    EXPECT_EQ(n[0], 0xA0);
    EXPECT_EQ(n[1], 2); // the interval code, not the option
    const ByteVector dpi = expectedDpiReply();
    EXPECT_EQ(ByteVector(n.begin() + 3, n.begin() + 52), ByteVector(dpi.begin() + 3, dpi.begin() + 52));
    const ByteVector light = expectedLightingReply();
    EXPECT_EQ(ByteVector(n.begin() + 53, n.begin() + 61), ByteVector(light.begin() + 3, light.begin() + 11));

    // The feature-path form is not understood over Bluetooth.
    ASSERT_TRUE(gatt.write(bluetoothServicePath(), kGattWriteCharacteristic, featureQuery(0x04, 56)));
    EXPECT_EQ(notifications.size(), 1u);
    EXPECT_EQ(mouse.refusedCount(), 1);
}

TEST_F(QueryReplies, FourKilohertzQueryIsEchoedThenAnswered)
{
    for (Link kind : {Link::Receiver4kA, Link::Receiver4kB}) {
        SCOPED_TRACE(std::string(linkName(kind)));
        const int id = mouse.addReceiver(kind);
        const HidHandle out = open(id, CollectionRole::Output);
        const HidHandle in = open(id, CollectionRole::Input);
        for (const ReplyCase& c : replyCases()) {
            const ByteVector request = query4k(c.id, c.length);
            ASSERT_EQ(hid.write(out, request), 64);
            const auto reports = drain(out);
            ASSERT_EQ(reports.size(), 2u);
            EXPECT_EQ(reports[0], request);
            ByteVector expected = c.expected;
            expected.resize(64, 0);
            EXPECT_EQ(reports[1], expected);
        }
        EXPECT_TRUE(drain(in).empty());
        mouse.plugReceiver(id, false);
    }
}

TEST_F(QueryReplies, FourKilohertzFrameIsChecked)
{
    const int id = mouse.addReceiver(Link::Receiver4kA);
    const HidHandle out = open(id, CollectionRole::Output);
    ByteVector badSum = query4k(0x04, 56);
    badSum[11] = static_cast<std::uint8_t>(badSum[11] + 1);
    ByteVector badLength = query4k(0x04, 55);
    ByteVector shortReport = query4k(0x04, 56);
    shortReport.resize(12);
    for (const ByteVector& r : {badSum, badLength, shortReport})
        EXPECT_EQ(hid.write(out, r), static_cast<int>(r.size()));
    EXPECT_TRUE(drain(out).empty());
    EXPECT_EQ(mouse.refusedCount(), 3);
}

} // namespace
} // namespace kestrova::test
