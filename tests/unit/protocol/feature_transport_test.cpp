#include <gtest/gtest.h>

#include <deque>

#include <numeric>

#include "protocol/feature_transport.h"
#include "support/recording_ports.h"

namespace kestrova {
namespace {

using test::CallLog;
using test::RecordingBle;
using test::RecordingCable;
using test::RecordingHid;
using ByteVec = std::vector<std::uint8_t>;

// Three different values, so that the handle in a logged call tells which receiver the transport
// chose.
constexpr HidHandle kOut24 = 24;
constexpr HidHandle kOut4kA = 41;
constexpr HidHandle kOut4kB = 42;

// The order of the members matters, since they are built from top to bottom: the log needs the
// clock, the ports need the log, and the transport needs them all. Tests change `mode` after the
// transport was built and it follows them, so a connection can come or go between calls.
struct TransportFixture : ::testing::Test {
    VirtualClock clock;
    CallLog log{clock};
    RecordingCable cable{log};
    RecordingHid hid{log};
    RecordingBle ble{log};
    ConnectionMode mode;
    FeatureTransport transport{mode, clock, &cable, &hid, &ble};

    TransportFixture()
    {
        mode.receiver24Output = kOut24;
        mode.receiver4kAOutput = kOut4kA;
        mode.receiver4kBOutput = kOut4kB;
    }

    // A well-formed lighting report. Bytes 3 to 10 add up to 374 = 0x0176, which is what bytes 11
    // and 12 hold.
    static ByteVec lighting() { return {0x05, 0x0F, 0x01, 3, 0x06, 0x68, 0, 255, 0, 2, 4, 0x01, 0x76, 0, 0}; }

    // Each byte from 3 on equals its own index, so a chunk that starts at the wrong place or
    // repeats a byte is noticed. The last bytes are not a real checksum.
    static ByteVec macroPage(std::uint8_t page)
    {
        ByteVec p(131, 0);
        p[0] = 0x09;
        p[1] = 0x83;
        p[2] = page;
        for (std::size_t i = 3; i < 131; ++i)
            p[i] = static_cast<std::uint8_t>(i);
        return p;
    }

    std::vector<long long> pauses() const
    {
        std::vector<long long> out;
        for (auto p : clock.pauses())
            out.push_back(p.count());
        return out;
    }
};

// A pause of 300 ms follows each attempt, the last one included, so five sends make five pauses.
// Bluetooth is connected as well, and its absence from the log shows that an open cable is the
// only path tried.
TEST_F(TransportFixture, CableWriteRetriesFiveTimesAndNeverFallsBack)
{
    mode.wiredState = WIRED_OPEN;
    mode.bleConnected = true;
    cable.setFeatureFails = true;
    const ByteVec prologue{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0, 0};

    EXPECT_FALSE(transport.writeReport(prologue));

    EXPECT_EQ(log.ops(), std::vector<std::string>(5, "setFeature"));
    EXPECT_EQ(log.times(), (std::vector<long long>{0, 300, 600, 900, 1200}));
    EXPECT_EQ(pauses(), std::vector<long long>(5, 300));
    for (const auto& c : log.calls())
        EXPECT_EQ(c.bytes, prologue);
}

TEST_F(TransportFixture, CableWriteStopsAtFirstSuccess)
{
    mode.wiredState = WIRED_OPEN;
    cable.setFeatureResults = {kTransferFailed, kTransferFailed, 10};
    EXPECT_TRUE(transport.writeReport(lighting()));
    EXPECT_EQ(log.calls().size(), 3u);
    // The pause also follows the send that worked, so three sends make three pauses.
    EXPECT_EQ(pauses(), std::vector<long long>(3, 300));
}

// The 128 bytes after the page's header are carried 60 at a time behind a four-byte chunk header.
// The failure is put in the middle to show that the third chunk still goes.
TEST_F(TransportFixture, CableTakesAMacroPageAsThreeChunksAndSaysWhenOneFailed)
{
    mode.wiredState = WIRED_OPEN;
    cable.setFeatureResults = {65, kTransferFailed, 65};
    const ByteVec page = macroPage(5);

    // No chunk is sent again, but a page with a lost chunk did not arrive.
    EXPECT_EQ(transport.writeReport(page), WriteResult{Delivery::WriteFailed});

    ASSERT_EQ(log.calls().size(), 3u);
    EXPECT_EQ(pauses(), std::vector<long long>(3, 300));
    // The length byte counts the chunk header and the payload: 4 + 60 = 0x40 twice, then 4 + 8 =
    // 0x0C. The chunk on the wire is 64 bytes all the same, filled up with zeros.
    const std::uint8_t lengths[] = {0x40, 0x40, 0x0C};
    for (std::size_t k = 0; k < 3; ++k) {
        const ByteVec& chunk = log.calls()[k].bytes;
        ASSERT_EQ(chunk.size(), 64u);
        EXPECT_EQ(chunk[0], 0x09);
        EXPECT_EQ(chunk[1], lengths[k]);
        EXPECT_EQ(chunk[2], 5);
        EXPECT_EQ(chunk[3], k);
        for (std::size_t i = 0; i < 60; ++i) {
            const std::size_t from = 3 + 60 * k + i;
            EXPECT_EQ(chunk[4 + i], from < 131 ? page[from] : 0) << "chunk " << k << " byte " << 4 + i;
        }
    }
}

TEST_F(TransportFixture, ReceiverAcknowledgementDuringSecondAttemptEndsTheWrite)
{
    mode.receiver24Connected = true;
    // If this old flag were not cleared before sending, the write would end after its first
    // attempt and the log would hold one call instead of two.
    mode.writeAcknowledged = true; // left over from an earlier report: must not count
    // The listener sees the mouse's acknowledgement 200 ms into the pause after the second send.
    clock.callAt(Milliseconds{700}, [&] { mode.writeAcknowledged = true; });

    EXPECT_TRUE(transport.writeReport(lighting()));

    EXPECT_EQ(log.ops(), (std::vector<std::string>{"sendFeature", "sendFeature"}));
    EXPECT_EQ(log.times(), (std::vector<long long>{0, 500}));
    EXPECT_EQ(log.calls()[0].handle, kOut24);
    EXPECT_EQ(log.calls()[0].bytes, lighting());
    // The pause is not cut short: the flag is set at 700 ms and looked at when the second pause
    // ends at 1000 ms.
    EXPECT_EQ(pauses(), (std::vector<long long>{500, 500}));
}

TEST_F(TransportFixture, UnacknowledgedReceiverWriteFallsBackToBluetooth)
{
    mode.receiver24Connected = true;
    mode.bleConnected = true;

    EXPECT_TRUE(transport.writeReport(lighting()));

    EXPECT_EQ(log.ops(), (std::vector<std::string>{"sendFeature", "sendFeature", "sendFeature", "sendFeature",
                                                   "sendFeature", "ble"}));
    // Five attempts of 500 ms each come first, so Bluetooth starts at 2500 ms. Its own pause makes
    // the sixth.
    EXPECT_EQ(log.calls().back().atMs, 2500);
    EXPECT_EQ(pauses(), std::vector<long long>(6, 500));
}

TEST_F(TransportFixture, ReceiverMacroPageIsResentInWholePassesUntilAcknowledged)
{
    mode.receiver24Connected = true;
    EXPECT_FALSE(transport.writeReport(macroPage(1)));
    // Five passes of three chunks. A missing acknowledgement repeats the page from chunk 0, so the
    // chunk index runs 0, 1, 2 in each pass, and 15 pauses of 500 ms give 7500 ms.
    EXPECT_EQ(log.calls().size(), 15u);
    EXPECT_EQ(clock.totalPaused(), Milliseconds{7500});
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(log.calls()[i].bytes[3], i % 3);
}

TEST_F(TransportFixture, ReceiverMacroPageAcknowledgedAfterFirstPass)
{
    mode.receiver24Connected = true;
    // The chunks go at 0, 500 and 1000 ms, so this lands in the pause after the third and the
    // second pass is not begun.
    clock.callAt(Milliseconds{1200}, [&] { mode.writeAcknowledged = true; });
    EXPECT_TRUE(transport.writeReport(macroPage(1)));
    EXPECT_EQ(log.calls().size(), 3u);
}

TEST_F(TransportFixture, BluetoothTakesWholeReportsButNoPollingRate)
{
    mode.bleConnected = true;
    // The polling report is turned down before any port call or pause, so a caller loses no time
    // on it.
    EXPECT_FALSE(transport.writeReport(ByteVec{0x06, 0x09, 0x01, 1, 0xFE, 0, 0, 0, 0}));
    EXPECT_TRUE(log.calls().empty());
    EXPECT_TRUE(clock.pauses().empty());

    const ByteVec page = macroPage(9);
    EXPECT_TRUE(transport.writeReport(page));
    ASSERT_EQ(log.ops(), (std::vector<std::string>{"ble"}));
    // Unlike the cable and the receiver, Bluetooth gets the 131 bytes in one write, without chunk
    // headers.
    EXPECT_EQ(log.calls()[0].bytes, page);
    EXPECT_EQ(pauses(), (std::vector<long long>{500}));
}

// A failed Bluetooth write is tried again after the same pause, as the receiver's are, within
// the time one report over the receiver may take; a link that goes ends it at once.
TEST_F(TransportFixture, AFailedBluetoothWriteIsTriedAgainWithinTheReceiversTime)
{
    struct Case {
        const char* what;
        std::deque<int> results;
        bool dropLinkAfterFirst;
        Delivery delivery;
        std::size_t writes;
    };
    // The fourth row has a success waiting as its fourth result, which must not be reached: three
    // writes are the limit. The last row also has a success waiting, but the link is gone by then.
    const Case cases[] = {
        {"first write", {1}, false, Delivery::Sent, 1},
        {"second write", {0, 1}, false, Delivery::Sent, 2},
        {"third write", {0, 0, 1}, false, Delivery::Sent, 3},
        {"every write fails", {0, 0, 0, 1}, false, Delivery::WriteFailed, 3},
        {"the link goes", {0, 1}, true, Delivery::DeviceGone, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualClock bleClock;
        CallLog calls{bleClock};
        RecordingBle writer{calls};
        ConnectionMode bleMode;
        bleMode.bleConnected = true;
        // The cable and the receiver ports are null here, as just the Bluetooth connection is set.
        // Each row has its own clock, log and mode, so neither time nor a dropped link carries
        // over.
        FeatureTransport t{bleMode, bleClock, nullptr, nullptr, &writer};
        writer.results = c.results;
        // The link drops during the first write, so the transport has to look at the connection
        // again before it repeats the write.
        if (c.dropLinkAfterFirst)
            writer.onWrite = [&] { bleMode.bleConnected = false; };
        const Milliseconds start = bleClock.now();
        EXPECT_EQ(t.writeReport(lighting()).delivery, c.delivery);
        EXPECT_EQ(calls.calls().size(), c.writes);
        EXPECT_LE(bleClock.now() - start, transport_timing::kReceiverWritePause * transport_timing::kReceiverWriteAttempts);
    }
}

TEST_F(TransportFixture, OnlyA4kReceiverTakesQueriesAndReadsButNoWrites)
{
    mode.receiver4kBConnected = true;
    // The query below still reports success, so a failed write to a 4 kHz receiver does not count
    // against it.
    hid.writeResult = -1;
    int reads = 0;
    hid.onRead = [&](HidHandle, std::span<std::uint8_t> b) {
        ++reads;
        b[0] = static_cast<std::uint8_t>(0xE0 + reads);
        return 64;
    };

    EXPECT_FALSE(transport.writeReport(lighting()));
    EXPECT_FALSE(transport.writeReport(macroPage(1)));
    EXPECT_TRUE(log.calls().empty());

    EXPECT_TRUE(transport.sendQueryRequest(0x04, 56, 1));
    ASSERT_EQ(log.calls().size(), 1u);
    ByteVec expected(64, 0);
    // The query is wrapped in a 64-byte frame: its own id and length, then 0xA0 and the report id,
    // size and page asked for. Here the checksum covers the frame from its first byte: 4 + 12 +
    // 160 + 4 + 56 + 1 = 237, stored as 0x00, 0xED.
    const std::uint8_t head[] = {0x04, 0x0C, 0xA0, 0x04, 56, 1, 0, 0, 0, 0};
    std::copy(std::begin(head), std::end(head), expected.begin());
    const unsigned sum = std::accumulate(std::begin(head), std::end(head), 0u);
    expected[10] = static_cast<std::uint8_t>(sum >> 8);
    expected[11] = static_cast<std::uint8_t>(sum);
    EXPECT_EQ(log.calls()[0].op, "write");
    EXPECT_EQ(log.calls()[0].handle, kOut4kB);
    EXPECT_EQ(log.calls()[0].bytes, expected);

    std::array<std::uint8_t, 200> buffer{};
    EXPECT_TRUE(transport.readReport(buffer, 56));
    // One report takes two reads, and the buffer ends up with the second: the first brought 0xE1,
    // the second 0xE2.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(buffer[0], 0xE2);
    EXPECT_EQ(pauses(), (std::vector<long long>{100, 100}));
}

TEST_F(TransportFixture, FamilyAIsPreferredAndASilentReceiverIsNoAnswer)
{
    mode.receiver4kAConnected = true;
    mode.receiver4kBConnected = true;
    hid.onRead = [](HidHandle, std::span<std::uint8_t>) { return 0; }; // timed out
    std::array<std::uint8_t, 200> buffer{};
    EXPECT_FALSE(transport.readReport(buffer, 9));
    // The second read goes out even though the first timed out, and with both receivers connected
    // the first family's handle is used.
    ASSERT_EQ(log.calls().size(), 2u);
    EXPECT_EQ(log.calls()[0].handle, kOut4kA);
}

TEST_F(TransportFixture, NothingConnected)
{
    std::array<std::uint8_t, 200> buffer{};
    EXPECT_FALSE(transport.writeReport(lighting()));
    // With no connection a query counts as ready without touching a port, so it is the read after
    // it that tells the caller there is no answer.
    EXPECT_TRUE(transport.sendQueryRequest(0x06, 9, 1));
    EXPECT_FALSE(transport.readReport(buffer, 9));
    EXPECT_TRUE(log.calls().empty());
}

// One row of the query table. The send results are used up in order, one per attempt, and
// `ackByte1` is what the device puts in byte 1 of its acknowledgement: 1 means ready, while the
// rows with 0 and 2 expect a refusal.
struct QueryCase {
    const char* name;
    int wired;
    int receiver24;
    std::deque<int> sendResults;
    std::uint8_t ackByte1;
    bool expected;
    std::size_t sends;
    std::vector<long long> pauses;

    // GoogleTest finds this through the argument's type and prints the name; otherwise a failing
    // row would be shown as raw bytes.
    friend void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }
};

class QueryRequestTest : public TransportFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryRequestTest, SendsUntilOneSucceedsThenReadsTheAcknowledgement)
{
    const QueryCase& q = GetParam();
    mode.wiredState = q.wired;
    mode.receiver24Connected = q.receiver24;
    // Checks the request before answering it: the transport must pass eight bytes with the report
    // id already in the first. Both ports get the same script, and the connection mode decides
    // which one is used.
    auto ack = [&](std::span<std::uint8_t> b) {
        EXPECT_EQ(b.size(), 8u);
        EXPECT_EQ(b[0], 0xA0);
        b[1] = q.ackByte1;
        return 8;
    };
    cable.setFeatureResults = q.sendResults;
    cable.onGetFeature = ack;
    hid.sendFeatureResults = q.sendResults;
    hid.onGetFeature = ack;

    EXPECT_EQ(transport.sendQueryRequest(0x05, 15, 1).ready, q.expected);

    const std::string sendOp = q.wired == WIRED_OPEN ? "setFeature" : "sendFeature";
    const auto sends = log.only(sendOp);
    ASSERT_EQ(sends.size(), q.sends);
    for (const auto& s : sends)
        EXPECT_EQ(s.bytes, (ByteVec{0xA0, 0x05, 15, 0, 1, 0, 0, 0}));
    // Holds for the failing rows too: after ten failed sends the acknowledgement is still read,
    // but even a ready byte in it does not make the query a success.
    EXPECT_EQ(log.calls().back().op, q.wired == WIRED_OPEN ? "getFeature" : "getFeatureReport");
    EXPECT_EQ(pauses(), q.pauses);
}

// Builds the expected pauses: one before the first send, one after each send, and a last one of
// 100 ms. Three cable sends give 100, 100, 100, 100, 100, while a single receiver send gives 100,
// 500, 100.
std::vector<long long> queryPauses(long long first, int sends, long long each)
{
    // The braces make a list with one element; parentheses would make `first` the number of
    // elements.
    std::vector<long long> p{first};
    p.insert(p.end(), static_cast<std::size_t>(sends), each);
    p.push_back(100);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, QueryRequestTest,
    ::testing::Values(
        QueryCase{"CableReady", WIRED_OPEN, 0, {8}, 1, true, 1, queryPauses(100, 1, 100)},
        QueryCase{"CableNotReady", WIRED_OPEN, 0, {8}, 0, false, 1, queryPauses(100, 1, 100)},
        QueryCase{"CableSendsFailing", WIRED_OPEN, 0, std::deque<int>(10, kTransferFailed), 1, false, 10, queryPauses(100, 10, 100)},
        QueryCase{"CableThirdSendWorks", WIRED_OPEN, 0, {kTransferFailed, kTransferFailed, 8}, 1, true, 3, queryPauses(100, 3, 100)},
        QueryCase{"ReceiverReady", 0, 1, {8}, 1, true, 1, queryPauses(100, 1, 500)},
        QueryCase{"ReceiverSendsFailing", 0, 1, std::deque<int>(10, kTransferFailed), 1, false, 10, queryPauses(100, 10, 500)},
        QueryCase{"ReceiverNotReady", 0, 1, {8}, 2, false, 1, queryPauses(100, 1, 500)}),
    [](const auto& c) { return c.param.name; });

TEST_F(TransportFixture, ReadReportPrefersCableThen4kThenReceiver)
{
    std::array<std::uint8_t, 200> buffer{};
    // The caller puts the report id into the buffer's first byte, and the transport passes on just
    // the first nine bytes of the 200.
    buffer[0] = 0x06;
    cable.onGetFeature = [](std::span<std::uint8_t> b) {
        EXPECT_EQ(b.size(), 9u);
        EXPECT_EQ(b[0], 0x06);
        return 9;
    };
    mode.wiredState = WIRED_OPEN;
    mode.receiver24Connected = true;
    EXPECT_TRUE(transport.readReport(buffer, 9));
    EXPECT_EQ(log.ops(), std::vector<std::string>{"getFeature"});

    // A 4 kHz receiver that does not answer hands over to the 2.4 GHz receiver.
    mode.wiredState = WIRED_CLOSED;
    mode.receiver4kAConnected = true;
    hid.onRead = [](HidHandle, std::span<std::uint8_t>) { return -1; };
    hid.onGetFeature = [](std::span<std::uint8_t> b) { return static_cast<int>(b.size()); };
    EXPECT_TRUE(transport.readReport(buffer, 9));
    // The log still holds the cable read from the first half. Both 4 kHz reads fail before the 2.4
    // GHz receiver is asked.
    EXPECT_EQ(log.ops(), (std::vector<std::string>{"getFeature", "read", "read", "getFeatureReport"}));
    EXPECT_EQ(log.calls().back().handle, kOut24);
}

// A read that brings fewer bytes than the reply's length is no answer, on every path.
TEST_F(TransportFixture, ShortReadsAreNoAnswerOnEveryPath)
{
    struct Case {
        const char* connection;
        int wired, receiver24, receiver4kA;
        int bytes; // what the device gives for the 56-byte DPI reply
        bool answered;
    };
    const Case cases[] = {
        {"cable", WIRED_OPEN, 0, 0, 56, true},
        {"cable", WIRED_OPEN, 0, 0, 28, false},
        {"cable", WIRED_OPEN, 0, 0, kTransferFailed, false},
        {"2.4 GHz", 0, 1, 0, 56, true},
        {"2.4 GHz", 0, 1, 0, 55, false},
        {"2.4 GHz", 0, 1, 0, 0, false},
        {"2.4 GHz", 0, 1, 0, kTransferFailed, false},
        {"4 kHz", 0, 0, 1, 64, true},
        {"4 kHz", 0, 0, 1, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.connection) + " giving " + std::to_string(c.bytes));
        // All three connections are set in each row, so none stays open from the row before and
        // hides the path being tested.
        mode.wiredState = c.wired;
        mode.receiver24Connected = c.receiver24;
        mode.receiver4kAConnected = c.receiver4kA;
        cable.onGetFeature = [&](std::span<std::uint8_t>) { return c.bytes; };
        hid.onGetFeature = [&](std::span<std::uint8_t>) { return c.bytes; };
        // A 4 kHz receiver delivers 64-byte frames, so 64 is enough for a 56-byte reply while 32
        // is not. On the other two paths the limit shows at 56 against 55 and 28.
        hid.onRead = [&](HidHandle, std::span<std::uint8_t>) { return c.bytes; };
        std::array<std::uint8_t, 200> buffer{};
        buffer[0] = 0x04;
        EXPECT_EQ(transport.readReport(buffer, 56), c.answered);
    }
}

} // namespace
} // namespace kestrova
