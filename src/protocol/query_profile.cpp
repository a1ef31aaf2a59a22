#include "protocol/query_profile.h"

#include <array>
#include <cstdio>
#include <string>

#include "protocol/mouse_description.h"
#include "protocol/report_frame.h"
#include "protocol/settings_layout.h"

namespace kestrova {

namespace {

namespace ble_reply {
inline constexpr std::size_t kPolling = 0;
inline constexpr std::size_t kDpi = 2;
inline constexpr std::size_t kLighting = 52;
} // namespace ble_reply

void trace(const QueryPorts& ports, const char* format, int attempt)
{
    if (!ports.trace)
        return;
    char line[96];
    std::snprintf(line, sizeof line, format, 0, attempt);
    ports.trace(line);
}

ReplyBuffer requestBuffer(std::uint8_t id)
{
    ReplyBuffer b{};
    b[0] = id;
    return b;
}

} // namespace

void decodePollingByte(ProfileConfig& c, std::uint8_t value)
{
    c.pollingRate = value & 0x0F;
    c.highSpeedPollingRate = value >> 4;
}

void decodeDpiBlock(ProfileConfig& c, std::span<const std::uint8_t> b)
{
    using namespace dpi_block;
    if (b.size() < kDpiBlockSize)
        return;
    c.liftOffDistance = b[kSensor1] >> 4;
    c.rippleControl = b[kSensor1] & 0x0F;
    c.angleSnap = b[kSensor2] >> 4;
    c.motionSync = b[kSensor2] & 0x0F;
    for (std::size_t i = 0; i < kStageCount; ++i) {
        c.stageEnabled[i] = (b[kEnabledBits] >> i) & 1;
        const std::int32_t v = b[kHighBytes + i] * 256 + b[kLowBytes + i] + 1;
        c.dpiValue[i] = v;
        c.dpiValueCopy[i] = v;
        if (((b[kHighRangeBits] >> i) & 1) && v > kHighRangeThreshold)
            c.dpiValue[i] = v + kHighRangeOffset;
        c.dpiColour[i].red = b[kColours + kColourSize * i];
        c.dpiColour[i].green = b[kColours + kColourSize * i + 1];
        c.dpiColour[i].blue = b[kColours + kColourSize * i + 2];
    }
    // A stage number the record cannot hold is not taken over.
    const int stage = b[kStage] - 1;
    if (stage >= 0 && stage < static_cast<int>(kStageCount))
        c.currentStage = stage;
}

void decodeLightingBlock(ProfileConfig& c, std::span<const std::uint8_t> l)
{
    using namespace lighting_block;
    if (l.size() < kSize)
        return;
    c.lightMode = l[kMode] >> 4;
    c.breathSpeed = 9 - (l[kSpeedAndSleep] & 0x0F);
    c.lightBrightness = l[kBrightnessAndSleep] & 0x0F;
    c.sleepTimer = (l[kSpeedAndSleep] & 0xF0) | (l[kBrightnessAndSleep] >> 4);
    c.lightColour.red = l[kColour];
    c.lightColour.green = l[kColour + 1];
    c.lightColour.blue = l[kColour + 2];
    c.lightOffTimer = l[kOffTimer];
    c.debounceTime = l[kDebounce];
}

bool decodeBleQueryReply(ProfileConfig& c, std::span<const std::uint8_t> n)
{
    using namespace ble_reply;
    if (n.size() < kBleQueryReplySize || n[0] != report_id::kQuery)
        return false;
    ReplyBuffer b{};
    const std::size_t copied = std::min(n.size() - 1, b.size());
    std::copy_n(n.begin() + 1, copied, b.begin());
    // Over Bluetooth the polling byte is the interval code, not the option index; a code the
    // mouse does not use counts as its slowest option.
    c.pollingRate = kMouse.pollingOption(b[kPolling]).value_or(0);
    decodeDpiBlock(c, std::span<const std::uint8_t>(b).subspan(kDpi, kDpiBlockSize));
    decodeLightingBlock(c, std::span<const std::uint8_t>(b).subspan(kLighting, kLightingBlockSize));
    return true;
}

namespace {

struct BlockQuery {
    ReadGroup group;
    std::uint8_t id;
    std::uint8_t length;
    const char* trace;
};

constexpr BlockQuery kBlocks[] = {
    {ReadGroup::Polling, report_id::kPolling, report_length::kPolling, "QueryPollRateSettingFrFW i= %d j = %d\r\n"},
    {ReadGroup::Dpi, report_id::kDpi, report_length::kDpi, "QueryDPISetting i= %d j = %d\r\n"},
    {ReadGroup::Lighting, report_id::kLighting, report_length::kLighting, "QueryLightSettingFrFW i= %d j = %d\r\n"},
};

void decodeBlock(ProfileConfig& c, ReadGroup group, const ReplyBuffer& b)
{
    const auto payload = std::span<const std::uint8_t>(b).subspan(kPayloadStart);
    switch (group) {
    case ReadGroup::Polling: decodePollingByte(c, b[kPayloadStart]); break;
    case ReadGroup::Dpi: decodeDpiBlock(c, payload.first(kDpiBlockSize)); break;
    case ReadGroup::Lighting: decodeLightingBlock(c, payload.first(kLightingBlockSize)); break;
    }
}

} // namespace

ReadBackResult queryProfile(ProfileConfig& c, const QueryPorts& ports)
{
    ReadBackResult result;
    if (ports.mode.bleConnected.load()) {
        const std::array<std::uint8_t, report_length::kQuery> request{report_id::kQuery, 0x08, 0, 0, 0, 0, 0, 0};
        if (ports.ble && ports.ble->writeReport(request)) {
            result.awaitingNotification = true;
        } else {
            result.unanswered = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
            result.reason = ports.ble ? Delivery::WriteFailed : Delivery::NotConnected;
        }
        return result;
    }
    FeatureTransport& t = ports.transport;
    if (!t.readPathUp())
        result.reason = Delivery::NotConnected;

    bool stopped = false;
    for (const BlockQuery& block : kBlocks) {
        if (stopped) {
            result.unanswered.push_back(block.group);
            continue;
        }
        bool answered = false;
        const Milliseconds firstAsked = ports.clock.now();
        const auto withinWindow = [&] { return ports.clock.now() - firstAsked < kQueryBlockWindow; };
        for (int attempt = 0; attempt < kQueryAttempts && !result.reason && !answered && withinWindow(); ++attempt) {
            const QueryRequestResult asked = t.sendQueryRequest(block.id, block.length, 1);
            if (!asked) {
                if (asked.delivery != Delivery::Sent)
                    result.reason = asked.delivery;
                continue;
            }
            ReplyBuffer b = requestBuffer(block.id);
            const bool read = t.readReport(b, block.length);
            if (block.group == ReadGroup::Dpi)
                ports.clock.sleepFor(Milliseconds{50});
            if (!read) {
                if (!t.readPathUp())
                    result.reason = Delivery::DeviceGone;
                continue;
            }
            // A DPI reply that names another report or is too short to hold the block is asked
            // for again.
            if (block.group == ReadGroup::Dpi && (b[0] != report_id::kDpi || b[1] < report_length::kDpi))
                continue;
            decodeBlock(c, block.group, b);
            trace(ports, block.trace, attempt);
            answered = true;
        }
        (answered ? result.read : result.unanswered).push_back(block.group);
        // The read-back cannot be complete now; the blocks after it are not asked for.
        stopped = !answered;
    }
    return result;
}

} // namespace kestrova
