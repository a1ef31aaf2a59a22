/*
 * Checks how a mouse's stored settings are read back into a ProfileConfig. The decoder tests feed
 * hand-built polling, DPI and lighting blocks, alone or joined in one Bluetooth reply, straight to
 * the decode functions. The fixture tests run queryProfile against a recording cable that answers
 * like a mouse, and change that answer to make it late, short, silent or impossible to request.
 * They pin which blocks are taken, how many requests are sent, and that a block without a valid
 * answer leaves its fields as they were.
 */
#include <gtest/gtest.h>

#include <map>

#include "protocol/query_profile.h"
#include "support/recording_ports.h"

namespace kestrova {
namespace {

using ByteVec = std::vector<std::uint8_t>;

// A DPI block with stage i's value low/high bytes and flags as given.
ByteVec dpiBlock(std::uint8_t enabled, std::uint8_t highRange, std::array<std::uint16_t, 8> raw, std::uint8_t stage)
{
    ByteVec b(49, 0);
    b[0] = 0x10; // lift-off 1, ripple 0
    b[1] = 0x01; // angle snap 0, motion sync 1
    b[2] = enabled;
    b[3] = highRange;
    // The low bytes of the eight values sit together at 5 to 12 and the high bytes at 13 to 20.
    // Colours follow the stage byte as three-byte groups from 22, so stage 7 gets 70, 71, 72.
    for (std::size_t i = 0; i < 8; ++i) {
        b[5 + i] = static_cast<std::uint8_t>(raw[i]);
        b[13 + i] = static_cast<std::uint8_t>(raw[i] >> 8);
        b[22 + 3 * i] = static_cast<std::uint8_t>(10 * i);
        b[23 + 3 * i] = static_cast<std::uint8_t>(10 * i + 1);
        b[24 + 3 * i] = static_cast<std::uint8_t>(10 * i + 2);
    }
    b[21] = stage;
    return b;
}

TEST(Decoders, DpiBlockStageValuesAndHighRange)
{
    struct Case {
        std::uint8_t low, high;
        bool flag;
        std::int32_t value, copy;
    };
    // The wire holds the value less one, so 0x1F (31) decodes to 32. 0x012C is 300 and decodes to
    // 301; with the flag set that is above 300, so dpiValue becomes 601 while dpiValueCopy keeps
    // 301. 0x012B gives exactly 300 and stays there, which pins the limit as "greater than".
    const Case cases[] = {
        {0x1F, 0, false, 32, 32},     // 1,600 DPI
        {0x2C, 0x01, true, 601, 301}, // flagged and above 300: offset of 300 units
        {0x2B, 0x01, true, 300, 300}, // flagged but not above 300: no offset
        {0x2C, 0x01, false, 301, 301},
    };
    for (const Case& c : cases) {
        ProfileConfig config;
        std::array<std::uint16_t, 8> raw{};
        raw[2] = static_cast<std::uint16_t>(c.high * 256 + c.low);
        // Both masks use bit i for stage i: 0b101 enables stages 0 and 2, and 0b100 flags stage 2,
        // the one under test. The current stage is sent counting from 1, so 3 is stored as 2.
        decodeDpiBlock(config, dpiBlock(0b0000'0101, c.flag ? 0b100 : 0, raw, 3));
        EXPECT_EQ(config.dpiValue[2], c.value) << int(c.low);
        EXPECT_EQ(config.dpiValueCopy[2], c.copy) << int(c.low);
        // A raw value of 0 still decodes to 1, because the one is added to unused stages too.
        EXPECT_EQ(config.dpiValue[0], 1);
        EXPECT_EQ(config.stageEnabled, (std::array<std::int32_t, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
        EXPECT_EQ(config.currentStage, 2);
        EXPECT_EQ(config.liftOffDistance, 1);
        EXPECT_EQ(config.rippleControl, 0);
        EXPECT_EQ(config.angleSnap, 0);
        EXPECT_EQ(config.motionSync, 1);
        EXPECT_EQ(config.dpiColour[7], (Colour{70, 71, 72, 0}));
    }
}

TEST(Decoders, StageNumberTheRecordCannotHoldIsIgnored)
{
    // Valid stage numbers are 1 to 8. These are the values just outside that range and the largest
    // byte; the preset 4 shows that the old stage is kept rather than clamped or reset.
    for (int stage : {0, 9, 255}) {
        ProfileConfig config;
        config.currentStage = 4;
        decodeDpiBlock(config, dpiBlock(0xFF, 0, {}, static_cast<std::uint8_t>(stage)));
        EXPECT_EQ(config.currentStage, 4) << stage;
    }
}

TEST(Decoders, PollingByteAndLightingBlock)
{
    ProfileConfig config;
    // One byte carries two settings: the low nibble is pollingRate, the high nibble
    // highSpeedPollingRate.
    decodePollingByte(config, 0x23);
    EXPECT_EQ(config.pollingRate, 3);
    EXPECT_EQ(config.highSpeedPollingRate, 2);

    // The sleep timer is split over two bytes: the high nibble of 0x13 and the high nibble of 0xF8
    // make 0x1F. The low nibble of 0xF8 is the brightness, 8. The breath speed is stored reversed,
    // as 9 less the low nibble of 0x13, so 3 is read as 6.
    decodeLightingBlock(config, ByteVec{0x50, 0x13, 0xF8, 1, 2, 3, 4, 5});
    EXPECT_EQ(config.lightMode, 5);
    EXPECT_EQ(config.breathSpeed, 6);
    EXPECT_EQ(config.lightBrightness, 8);
    EXPECT_EQ(config.sleepTimer, 0x1F);
    EXPECT_EQ(config.lightColour, (Colour{1, 2, 3, 0}));
    EXPECT_EQ(config.lightOffTimer, 4);
    EXPECT_EQ(config.debounceTime, 5);
}

// Builds a full reply: marker 0xA0, the polling code, the 49-byte DPI block from offset 3 and the
// 8-byte lighting block from offset 53, which ends at the last of the 61 bytes.
ByteVec bleReply(std::uint8_t polling)
{
    ByteVec n(61, 0);
    n[0] = 0xA0;
    n[1] = polling;
    std::array<std::uint16_t, 8> raw{};
    raw[0] = 0x1F;
    const ByteVec dpi = dpiBlock(0x3F, 0, raw, 2);
    std::copy(dpi.begin(), dpi.end(), n.begin() + 3);
    const ByteVec light{0x30, 0x13, 0xF8, 9, 8, 7, 6, 5};
    std::copy(light.begin(), light.end(), n.begin() + 53);
    return n;
}

TEST(Decoders, BluetoothReplyCarriesAllThreeBlocks)
{
    // Bluetooth sends a code with a single bit set instead of the option number, and the order is
    // reversed: 1 is option 3 and 8 is option 0. Code 0 also ends up as option 0.
    const std::pair<std::uint8_t, std::int32_t> polling[] = {{1, 3}, {2, 2}, {4, 1}, {8, 0}, {0, 0}};
    for (auto [code, option] : polling) {
        ProfileConfig config;
        // Preset to a value the reply does not hold, to show that a Bluetooth answer leaves this
        // field alone.
        config.highSpeedPollingRate = 5;
        decodeBleQueryReply(config, bleReply(code));
        EXPECT_EQ(config.pollingRate, option) << int(code);
        EXPECT_EQ(config.highSpeedPollingRate, 5);
        EXPECT_EQ(config.dpiValue[0], 32);
        EXPECT_EQ(config.currentStage, 1);
        EXPECT_EQ(config.stageEnabled[5], 1);
        EXPECT_EQ(config.lightMode, 3);
        EXPECT_EQ(config.lightColour, (Colour{9, 8, 7, 0}));
        EXPECT_EQ(config.debounceTime, 5);
    }
}

TEST(Decoders, ShortOrForeignBluetoothNotificationsAreSafe)
{
    const ProfileConfig before;
    ProfileConfig config;
    ByteVec other = bleReply(1);
    other[0] = 0xA2;
    decodeBleQueryReply(config, other);
    decodeBleQueryReply(config, {});
    EXPECT_EQ(config, before);

    // A reply cut short is no answer: nothing of it is taken, not even its first bytes.
    ByteVec cut = bleReply(1);
    cut.resize(kBleQueryReplySize - 1);
    EXPECT_FALSE(decodeBleQueryReply(config, cut));
    EXPECT_FALSE(decodeBleQueryReply(config, ByteVec{0xA0, 0x01}));
    EXPECT_EQ(config, before);
    // Putting back the one missing byte makes the same buffer acceptable, so the length alone was
    // the cause of the refusal.
    cut.push_back(bleReply(1)[kBleQueryReplySize - 1]);
    EXPECT_TRUE(decodeBleQueryReply(config, cut));
    EXPECT_EQ(config.pollingRate, 3);
}

// A cable that answers queries the way the mouse does: 0xA0 acknowledgement, then the report.
struct QueryFixture : ::testing::Test {
    VirtualClock clock;
    test::CallLog log{clock};
    test::RecordingCable cable{log};
    test::RecordingBle ble{log};
    ConnectionMode mode;
    FeatureTransport transport{mode, clock, &cable, nullptr, &ble};
    std::vector<std::string> traces;
    QueryPorts ports{mode, transport, clock, &ble, [this](std::string_view l) { traces.emplace_back(l); }};
    // Second byte of the DPI reply. A test lowers it to 55 to have the block refused although its
    // contents are intact.
    std::uint8_t dpiLengthByte = 56;
    int queries = 0;

    QueryFixture()
    {
        mode.wiredState = WIRED_OPEN;
        // Counts requests as they are sent, so repeated attempts show up in the total.
        cable.onSetFeature = [this](std::span<const std::uint8_t> r) {
            if (r[0] == 0xA0)
                ++queries;
        };
        // The first byte of the caller's buffer names the report it wants and selects the reply.
        cable.onGetFeature = [this](std::span<std::uint8_t> b) {
            ByteVec reply;
            if (b[0] == 0xA0) {
                reply = {0xA0, 1};
            } else if (b[0] == 0x06) {
                reply = {0x06, 9, 1, 0x42};
            } else if (b[0] == 0x04) {
                reply = {0x04, dpiLengthByte, 1};
                std::array<std::uint16_t, 8> raw{99, 99, 99, 99, 99, 99, 99, 99};
                const ByteVec dpi = dpiBlock(0x0F, 0, raw, 4);
                reply.insert(reply.end(), dpi.begin(), dpi.end());
            } else if (b[0] == 0x05) {
                reply = {0x05, 15, 1, 0x20, 0x27, 0x64, 1, 2, 3, 4, 6};
            }
            // The copy is limited to the smaller size so that it cannot run past the caller's
            // buffer. The return value still reports a full transfer, which is why tests of short
            // reads replace this callback.
            std::copy_n(reply.begin(), std::min(reply.size(), b.size()), b.begin());
            return static_cast<int>(b.size());
        };
    }
};

TEST_F(QueryFixture, CableReadBackFillsEveryBlock)
{
    ProfileConfig config;
    queryProfile(config, ports);
    EXPECT_EQ(config.pollingRate, 2);
    EXPECT_EQ(config.highSpeedPollingRate, 4);
    EXPECT_EQ(config.dpiValue, (std::array<std::int32_t, 8>{100, 100, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(config.currentStage, 3);
    EXPECT_EQ(config.lightMode, 2);
    EXPECT_EQ(config.breathSpeed, 2);
    EXPECT_EQ(config.sleepTimer, 0x26);
    EXPECT_EQ(config.lightBrightness, 4);
    EXPECT_EQ(config.debounceTime, 6);
    // One request for each block, since each was answered at the first attempt.
    EXPECT_EQ(queries, 3);
    EXPECT_EQ(traces, (std::vector<std::string>{"QueryPollRateSettingFrFW i= 0 j = 0\r\n",
                                                "QueryDPISetting i= 0 j = 0\r\n",
                                                "QueryLightSettingFrFW i= 0 j = 0\r\n"}));
}

// A block that does not answer is asked for again until its window has passed (nine attempts
// of 350 ms over the cable), then ends the read-back: the lighting block is not asked for.
TEST_F(QueryFixture, ShortDpiReplyIsAskedForWithinItsWindowThenEndsTheReadBack)
{
    dpiLengthByte = 55;
    ProfileConfig config;
    config.dpiValue[0] = 7;
    const ReadBackResult r = queryProfile(config, ports);
    EXPECT_EQ(config.dpiValue[0], 7);
    // One request for polling, then nine for the DPI block. A request for lighting would make it
    // eleven.
    EXPECT_EQ(queries, 1 + 9);
    EXPECT_EQ(traces.size(), 1u); // no DPI trace after the refused replies
    EXPECT_EQ(r.read, std::vector<ReadGroup>{ReadGroup::Polling});
    // Lighting is listed as unanswered although it was not asked for, so the two lists together
    // still cover all three blocks.
    EXPECT_EQ(r.unanswered, (std::vector<ReadGroup>{ReadGroup::Dpi, ReadGroup::Lighting}));
    // The reason stays empty when requests went out and no valid answer came; a failed send sets
    // it.
    EXPECT_FALSE(r.reason);
}

TEST_F(QueryFixture, SilentMouseLeavesTheRecordUnchanged)
{
    cable.onGetFeature = [](std::span<std::uint8_t>) { return kTransferFailed; };
    ProfileConfig config;
    config.pollingRate = 1;
    const ProfileConfig before = config;
    queryProfile(config, ports);
    EXPECT_EQ(config, before);
    EXPECT_TRUE(traces.empty());
}

TEST_F(QueryFixture, BluetoothIsAskedFirstWithOneRequest)
{
    // The fixture's cable is open as well, so a single "ble" call also shows that Bluetooth is
    // preferred to it.
    mode.bleConnected = true;
    ProfileConfig config;
    queryProfile(config, ports);
    ASSERT_EQ(log.calls().size(), 1u);
    EXPECT_EQ(log.calls()[0].op, "ble");
    EXPECT_EQ(log.calls()[0].bytes, (ByteVec{0xA0, 0x08, 0, 0, 0, 0, 0, 0}));
}

TEST_F(QueryFixture, EveryBlockIsAskedForAgainAfterAFailedRead)
{
    // The mouse answers each report only on the third read, as a mouse that answers late does.
    std::map<std::uint8_t, int> reads;
    // The original callback is copied before it is replaced; calling cable.onGetFeature from
    // inside the new one would recurse without end.
    auto answer = cable.onGetFeature;
    cable.onGetFeature = [&, answer](std::span<std::uint8_t> b) {
        // Acknowledgements (0xA0) pass through at once. The first two reads of each report return
        // 0 bytes and the third is answered.
        if (b[0] != 0xA0 && ++reads[b[0]] < 3)
            return 0;
        return answer(b);
    };
    ProfileConfig config;
    const ReadBackResult r = queryProfile(config, ports);
    EXPECT_EQ(r.read, (std::vector<ReadGroup>{ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting}));
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(config.dpiValue[0], 100);
    EXPECT_EQ(config.debounceTime, 6);
    // Each failed read leads to a new request, not just another read: three blocks times three
    // requests.
    EXPECT_EQ(queries, 9);
}

TEST_F(QueryFixture, AShortReplyIsNoAnswer)
{
    auto answer = cable.onGetFeature;
    cable.onGetFeature = [answer](std::span<std::uint8_t> b) {
        const int n = answer(b);
        return b[0] == 0x05 ? n - 1 : n; // the lighting reply always comes one byte short
    };
    ProfileConfig config;
    config.lightColour = Colour{1, 2, 3, 0};
    const ReadBackResult r = queryProfile(config, ports);
    // Blocks read before the failure are kept and reported; only the lighting fields stay as they
    // were.
    EXPECT_EQ(r.read, (std::vector<ReadGroup>{ReadGroup::Polling, ReadGroup::Dpi}));
    EXPECT_EQ(r.unanswered, std::vector<ReadGroup>{ReadGroup::Lighting});
    EXPECT_FALSE(r.reason);
    EXPECT_EQ(config.lightColour, (Colour{1, 2, 3, 0}));
}

TEST_F(QueryFixture, RequestsThatCannotBeSentEndTheReadBack)
{
    cable.setFeatureFails = true;
    ProfileConfig config;
    const ProfileConfig before = config;
    const ReadBackResult r = queryProfile(config, ports);
    EXPECT_TRUE(r.read.empty());
    EXPECT_EQ(r.unanswered.size(), 3u);
    EXPECT_EQ(r.reason, Delivery::WriteFailed);
    // One request's sends, not thirty.
    EXPECT_EQ(queries, 10);
    EXPECT_EQ(config, before);
}

} // namespace
} // namespace kestrova
