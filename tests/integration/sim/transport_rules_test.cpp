// The transport's rules shown against the mouse's own answers: encoding faults are refused and
// counted, the 2.4 GHz path retries until a real acknowledgement arrives and falls back to
// Bluetooth without one, and a lone 4 kHz receiver takes queries only.

#include <algorithm>
#include <functional>

#include "mouse_bench.h"
#include "protocol/apply_profile.h"
#include "profiles/profile_defaults.h"

namespace kestrova::test {
namespace {

using ByteVector = std::vector<std::uint8_t>;

// Byte 1 is the report's own length, 9, and byte 4 is the complement of byte 3: 0x04 ^ 0xFF =
// 0xFB. Byte 3 is the interval in milliseconds, so 4 means 250 Hz.
const ByteVector kPolling250{0x06, 0x09, 0x01, 0x04, 0xFB, 0, 0, 0, 0};

// Looks at one pause length only, so waits of other lengths in the transport's log don't disturb a
// test. The cast lets the signed result of std::count be compared with unsigned literals.
std::size_t count(const std::vector<Milliseconds>& pauses, Milliseconds value)
{
    return static_cast<std::size_t>(std::count(pauses.begin(), pauses.end(), value));
}

// The program's reports, with one deliberately broken on its way to the transport.
struct Breakage {
    const char* name;
    std::uint8_t reportId;
    // Works in place on a copy of the report and may change its length as well as its bytes.
    std::function<void(ByteVector&)> breakIt;
};

class EncodingFaults : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override { bench.connect(GetParam()); }
    MouseBench bench;
};

TEST_P(EncodingFaults, WrongChecksumOrLengthIsRefusedAndCounted)
{
    // Each case breaks one thing only. Flipping a single bit of byte 51 is sure to change it,
    // dropping the last byte leaves the stated length too large, and lowering byte 1 leaves it one
    // too small.
    const std::vector<Breakage> cases{
        {"DPI checksum", 0x04, [](ByteVector& r) { r[51] = static_cast<std::uint8_t>(r[51] ^ 0x01); }},
        {"lighting length", 0x05, [](ByteVector& r) { r.pop_back(); }},
        {"button length byte", 0x08, [](ByteVector& r) { r[1] = static_cast<std::uint8_t>(r[1] - 1); }},
    };
    ProfileConfig profile = defaultProfile(u"Broken");
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.name);
        bench.mouse.setState(factoryState());
        bench.mouse.clearLog();
        // A full apply sends every group, so the broken report travels among good ones. The
        // callback gets a read-only view, hence the copy; the transport's own result goes back to
        // applyProfile.
        applyProfile(profile, ProfileConfig{}, true, [&](std::span<const std::uint8_t> report) {
            ByteVector copy(report.begin(), report.end());
            if (copy[0] == c.reportId)
                c.breakIt(copy);
            return bench.transport.writeReport(copy);
        });
        // Without this the loop below would pass even if the broken report never reached the
        // mouse. The exact number is left open because the receiver path may send one report
        // several times.
        EXPECT_GT(bench.mouse.refusedCount(), 0);
        // Every refusal is the broken report; everything else was taken.
        for (const ReportLogEntry& e : bench.mouse.log()) {
            if (e.outcome == Outcome::Refused) {
                EXPECT_EQ(e.bytes[0], c.reportId);
            }
        }
        // A refused report must change nothing, so the group it carries still has its factory
        // values.
        const DeviceState s = bench.mouse.state();
        const DeviceState factory = factoryState();
        if (c.reportId == 0x04) {
            EXPECT_EQ(s.stages, factory.stages);
        } else if (c.reportId == 0x05) {
            EXPECT_EQ(s.lighting, factory.lighting);
        } else {
            EXPECT_EQ(s.buttons, factory.buttons);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Connections, EncodingFaults, ::testing::Values(Path::Cable, Path::Receiver24, Path::Bluetooth),
                         [](const ::testing::TestParamInfo<Path>& param) { return pathName(param.param); });

class ReceiverRetries : public ::testing::Test {
protected:
    void SetUp() override { bench.connect(Path::Receiver24); }
    // Counts what arrived over the 2.4 GHz link, accepted or refused, so retries and the chunks of
    // a macro page each add one.
    std::size_t sendsReceived() const
    {
        std::size_t n = 0;
        for (const ReportLogEntry& e : bench.mouse.log())
            n += e.link.kind == Link::Receiver24 ? 1 : 0;
        return n;
    }
    MouseBench bench;
};

TEST_F(ReceiverRetries, PromptAcknowledgementEndsTheWriteAfterOneSend)
{
    EXPECT_TRUE(bench.transport.writeReport(kPolling250));
    EXPECT_EQ(sendsReceived(), 1u);
    // The acknowledgement is picked up by the bench's listener while the clock runs through this
    // one pause.
    EXPECT_EQ(bench.clock.pauses(), (std::vector<Milliseconds>{Milliseconds{500}}));
    EXPECT_EQ(bench.mouse.state().pollingInterval, 4);
}

TEST_F(ReceiverRetries, AcknowledgementDuringTheSecondAttemptEndsTheThirdWithoutSending)
{
    // The first send at 0 ms is acknowledged at 700 ms, inside the second wait (500 to 1000 ms).
    // The third attempt finds the acknowledgement already there and returns before sending.
    bench.mouse.setAckDelay(Milliseconds{700});
    EXPECT_TRUE(bench.transport.writeReport(kPolling250));
    EXPECT_EQ(sendsReceived(), 2u);
    EXPECT_EQ(bench.clock.pauses(), (std::vector<Milliseconds>{Milliseconds{500}, Milliseconds{500}}));
}

TEST_F(ReceiverRetries, MacroPageIsAcknowledgedAfterItsLastChunk)
{
    ByteVector page(131, 0);
    page[0] = 0x09;
    page[1] = 0x83;
    page[2] = 1;
    page[7] = 1;
    // The checksum covers bytes 3 to 128 and is stored high byte first. Only byte 7 is set here,
    // so the sum is 1 and the last two bytes are 0x00 and 0x01.
    unsigned sum = 0;
    for (std::size_t i = 3; i < 129; ++i)
        sum += page[i];
    page[129] = static_cast<std::uint8_t>(sum >> 8);
    page[130] = static_cast<std::uint8_t>(sum);
    EXPECT_TRUE(bench.transport.writeReport(page));
    EXPECT_EQ(sendsReceived(), 3u);
    EXPECT_EQ(count(bench.clock.pauses(), Milliseconds{500}), 3u);
    EXPECT_EQ(bench.mouse.state().macroPages.count(1), 1u);
}

TEST_F(ReceiverRetries, NoAcknowledgementMeansFiveSendsThenNothing)
{
    SimFaults f;
    f.dropAcks = true;
    bench.mouse.setFaults(f);
    EXPECT_FALSE(bench.transport.writeReport(kPolling250));
    EXPECT_EQ(sendsReceived(), 5u);
    // One wait follows each send, the last included, so giving up costs 2500 ms on the virtual
    // clock.
    EXPECT_EQ(count(bench.clock.pauses(), Milliseconds{500}), 5u);
}

TEST_F(ReceiverRetries, RefusedAcknowledgementsAreNoAcknowledgement)
{
    SimFaults f;
    f.refuseAcks = true;
    bench.mouse.setFaults(f);
    EXPECT_FALSE(bench.transport.writeReport(kPolling250));
    EXPECT_EQ(sendsReceived(), 5u);
}

TEST_F(ReceiverRetries, WithoutAcknowledgementTheReportGoesOverBluetooth)
{
    // SetUp has already connected the receiver, so both links are up from here on.
    bench.connect(Path::Bluetooth);
    SimFaults f;
    f.dropAcks = true;
    bench.mouse.setFaults(f);
    const ByteVector prologue{0x0C, 0x0A, 0x01, 0xFE, 0x01, 0xFE, 0, 0, 0, 0};
    EXPECT_TRUE(bench.transport.writeReport(prologue));
    const auto log = bench.mouse.log();
    // Five unanswered sends through the receiver, then one over Bluetooth.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log.back().link.kind, Link::Bluetooth);
    EXPECT_EQ(log.back().outcome, Outcome::Accepted);
    // The rest of the job goes over Bluetooth at once, without the receiver's retries.
    bench.mouse.clearLog();
    const Milliseconds before = bench.clock.now();
    EXPECT_TRUE(bench.transport.writeReport(prologue));
    // A single pause, against the 2500 ms that another round of receiver retries would take.
    EXPECT_EQ(bench.clock.now() - before, Milliseconds{500});
    ASSERT_EQ(bench.mouse.log().size(), 1u);
    EXPECT_EQ(bench.mouse.log().back().link.kind, Link::Bluetooth);
    // The polling report is never sent over Bluetooth; a new job tries the receiver first again.
    bench.transport.startJob();
    bench.mouse.clearLog();
    EXPECT_FALSE(bench.transport.writeReport(kPolling250));
    EXPECT_EQ(sendsReceived(), 5u);
    // The same five entries as above, so nothing was added over Bluetooth.
    EXPECT_EQ(bench.mouse.log().size(), 5u);
}

TEST(OnlyA4kReceiver, WritesNothingQueriesWithOneReportAndReadsTheSecondAnswer)
{
    MouseBench bench;
    bench.connect4kOnly();
    const ProfileConfig profile = defaultProfile(u"4k");
    const ApplyResult applied = applyProfile(profile, ProfileConfig{}, true, [&](std::span<const std::uint8_t> report) {
        return bench.transport.writeReport(report);
    });
    EXPECT_TRUE(bench.mouse.log().empty());
    EXPECT_TRUE(applied.sent.empty());
    EXPECT_EQ(applied.failure(), Delivery::CannotWriteSettings);

    DeviceState s = bench.mouse.state();
    // These two values share byte 3 of the reply: 6 in the high half and 2 in the low half give
    // 0x62, and its complement 0x9D follows.
    s.pollingInterval = 2;
    s.highSpeedPolling = 6;
    bench.mouse.setState(s);
    EXPECT_TRUE(bench.transport.sendQueryRequest(0x06, 9, 1));
    const auto log = bench.mouse.log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].link.kind, Link::Receiver4kA);
    EXPECT_EQ(log[0].outcome, Outcome::Accepted);

    std::array<std::uint8_t, 200> buffer{};
    buffer[0] = 0x06;
    EXPECT_TRUE(bench.transport.readReport(buffer, 9));
    // The echo of the request went first; what is read is the mouse's reply.
    EXPECT_EQ(ByteVector(buffer.begin(), buffer.begin() + 9), (ByteVector{0x06, 0x09, 0x01, 0x62, 0x9D, 0, 0, 0, 0}));
    // Both the echo and the reply have been consumed, so no stale report is left for a later read.
    EXPECT_EQ(bench.hid.pendingReports(bench.output), 0u);
}

} // namespace
} // namespace kestrova::test
