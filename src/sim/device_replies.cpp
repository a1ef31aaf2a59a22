/*
 * Encodes a simulated mouse's state as the bytes its connections deliver: feature replies, query
 * acknowledgements, a Bluetooth reply and status packets. The DPI and light blocks each have one
 * writer, shared by the feature and Bluetooth replies, which place the same layout at different
 * offsets. Status events are first built as packets and then serialised in either of two forms.
 * Nothing is kept between calls; the state is only read.
 */
#include "sim/device_replies.h"

namespace kestrova {

namespace R = sim_report;
namespace P = sim_reply;

namespace {

// Sums the bytes from the payload's start up to, but not including, the checksum, and stores the
// result high byte first: 0x0123 becomes 0x01, 0x23. The position must not lie before the payload
// and needs two bytes of room.
void storeSum(std::vector<std::uint8_t>& report, std::size_t at)
{
    const std::uint16_t sum = byteSum(ConstBytes(report).subspan(R::kPayload, at - R::kPayload));
    report[at] = static_cast<std::uint8_t>(sum >> 8);
    report[at + 1] = static_cast<std::uint8_t>(sum);
}

// The stage value the read-back expects: units of 50 DPI minus one. A stage the mouse holds at
// less than 50 DPI answers as 50, the smallest value the form can carry.
std::uint16_t stageValueOf(std::uint16_t dpi)
{
    // Integer division drops the remainder, so 800 and 820 both make 16 units and are sent as 15.
    const int units = dpi / 50;
    return static_cast<std::uint16_t>(units < 1 ? 0 : units - 1);
}

void writeDpiBlock(const DeviceState& s, Bytes block)
{
    // Two settings share a byte: lift-off 2 and ripple 1 give 0x21. The mask keeps a large low
    // value out of the upper half.
    block[P::kBlockLiftRipple] = static_cast<std::uint8_t>((s.sensor.liftOff << 4) | (s.sensor.ripple & 0x0F));
    block[P::kBlockSnapSync] = static_cast<std::uint8_t>((s.sensor.angleSnap << 4) | (s.sensor.motionSync & 0x0F));
    std::uint8_t enabled = 0;
    for (std::size_t i = 0; i < kSimStageCount; ++i) {
        const StageSetting& st = s.stages[i];
        // Bit i stands for stage i, so stages 0 and 2 give 0x05. Disabled stages still have their
        // value and colour written below.
        if (st.enabled)
            enabled = static_cast<std::uint8_t>(enabled | (1u << i));
        const std::uint16_t value = stageValueOf(st.dpi);
        // Low and high bytes lie in separate runs indexed by stage, not side by side; the colours
        // take three bytes per stage.
        block[P::kBlockLow + i] = static_cast<std::uint8_t>(value);
        block[P::kBlockHigh + i] = static_cast<std::uint8_t>(value >> 8);
        block[P::kBlockColours + 3 * i] = st.colour.red;
        block[P::kBlockColours + 3 * i + 1] = st.colour.green;
        block[P::kBlockColours + 3 * i + 2] = st.colour.blue;
    }
    block[P::kBlockEnabledBits] = enabled;
    block[P::kBlockHighRange] = 0; // the stage values above need no high-range offset
    block[P::kBlockCurrentStage] = s.activeStage;
    block[P::kBlockTail] = 1;
}

void writeLightBlock(const DeviceState& s, Bytes block)
{
    block[0] = static_cast<std::uint8_t>(s.lighting.mode << 4);
    // The sleep timer is split over two bytes, upper half first. A timer of 0xA5 with speed 3 and
    // brightness 7 gives 0xA3 and then 0x57.
    block[1] = static_cast<std::uint8_t>((s.sleepTimer & 0xF0) | (s.lighting.speed & 0x0F));
    block[2] = static_cast<std::uint8_t>(((s.sleepTimer & 0x0F) << 4) | (s.lighting.brightness & 0x0F));
    block[3] = s.lighting.colour.red;
    block[4] = s.lighting.colour.green;
    block[5] = s.lighting.colour.blue;
    block[6] = s.lightOffTimer;
    block[7] = s.debounce;
}

// Zero-fills the report, so bytes that a caller leaves alone go out as 0. The length byte holds
// the whole report's size, header included, so a size must not exceed 255.
std::vector<std::uint8_t> frame(std::uint8_t id, std::size_t size)
{
    std::vector<std::uint8_t> r(size, 0);
    r[R::kId] = id;
    r[R::kLength] = static_cast<std::uint8_t>(size);
    r[R::kPage] = 1;
    return r;
}

} // namespace

std::vector<std::uint8_t> featureReply(const DeviceState& state, std::uint8_t id)
{
    switch (id) {
    case R::kPolling: {
        auto r = frame(id, R::kPollingSize);
        const auto byte = static_cast<std::uint8_t>((state.highSpeedPolling << 4) |
                                                    pollingOptionOf(state.pollingInterval));
        r[R::kPollingCode] = byte;
        // The two bytes add up to 0xFF, so 0x12 is followed by 0xED; this reply has no byte sum.
        r[R::kPollingComplement] = static_cast<std::uint8_t>(0xFF - byte);
        return r;
    }
    case R::kDpi: {
        auto r = frame(id, R::kDpiSize);
        writeDpiBlock(state, Bytes(r).subspan(R::kPayload, P::kDpiBlockSize));
        // The sum must come after the block is written, since it is computed from those bytes.
        storeSum(r, P::kDpiReplyChecksum);
        return r;
    }
    case R::kLighting: {
        auto r = frame(id, R::kLightingSize);
        writeLightBlock(state, Bytes(r).subspan(R::kPayload, P::kLightBlockSize));
        storeSum(r, R::kLightingChecksum);
        return r;
    }
    default:
        // An id without a reply gives an empty vector, not a zeroed report.
        return {};
    }
}

std::vector<std::uint8_t> queryAcknowledgement(std::optional<QueryRequest> prepared)
{
    std::vector<std::uint8_t> r(R::kQuerySize, 0);
    r[R::kId] = R::kQuery;
    // With nothing prepared, only the report id is set and the status stays 0. A prepared id
    // without a known length is still acknowledged, with length 0.
    if (prepared) {
        r[P::kAckStatus] = 1;
        r[P::kAckId] = prepared->id;
        r[P::kAckLength] = static_cast<std::uint8_t>(readableReportLength(prepared->id).value_or(0));
    }
    return r;
}

std::vector<std::uint8_t> bluetoothReply(const DeviceState& state)
{
    std::vector<std::uint8_t> r(P::kBleReplySize, 0);
    r[R::kId] = R::kQuery;
    // The interval goes out as stored here, whereas the polling feature reply packs an option
    // code. No checksum is added to this reply.
    r[P::kBleInterval] = state.pollingInterval;
    writeDpiBlock(state, Bytes(r).subspan(P::kBleDpiBlock, P::kDpiBlockSize));
    writeLightBlock(state, Bytes(r).subspan(P::kBleLightBlock, P::kLightBlockSize));
    return r;
}

std::vector<std::uint8_t> receiver4kReport(ConstBytes content)
{
    std::vector<std::uint8_t> r(P::kReceiver4kReportSize, 0);
    // Longer content is cut at the fixed report size, and shorter content is padded with zeros.
    for (std::size_t i = 0; i < content.size() && i < r.size(); ++i)
        r[i] = content[i];
    return r;
}

DeviceStatusPacket dpiStagePacket(Link link, std::uint8_t stage)
{
    // The 4 kHz receivers number the stage itself; the other paths send it in the high nibble.
    const auto value = is4k(link) ? stage : static_cast<std::uint8_t>(stage * 16);
    return DeviceStatusPacket{device_status::kStatusType, device_status::kDpiStage, value, 0};
}

DeviceStatusPacket pollingPacket(Link link, const DeviceState& state)
{
    if (is4k(link)) {
        // Both halves count from 1 here, unlike in the feature reply: high-speed value 0 with
        // option 2 gives 0x13.
        const auto value = static_cast<std::uint8_t>(((state.highSpeedPolling + 1) << 4) |
                                                     (pollingOptionOf(state.pollingInterval) + 1));
        return DeviceStatusPacket{device_status::kStatusType, device_status::kPolling, value, 0};
    }
    return DeviceStatusPacket{device_status::kStatusType, device_status::kPolling, state.pollingInterval, 0};
}

DeviceStatusPacket lightingModePacket(std::uint8_t mode)
{
    return DeviceStatusPacket{device_status::kStatusType, device_status::kLightingMode, mode, 0};
}

DeviceStatusPacket batteryPacket(const DeviceState& state)
{
    std::uint8_t value = device_status::kOnBattery;
    // A full battery counts as charged only while charging is set; otherwise it reports as on
    // battery. The level is sent in either case.
    if (state.charging)
        value = state.batteryLevel >= 100 ? device_status::kCharged : device_status::kCharging;
    return DeviceStatusPacket{device_status::kStatusType, device_status::kBattery, value, state.batteryLevel};
}

DeviceStatusPacket writeAckPacket(bool accepted)
{
    // Zero means accepted, the reverse of the bool.
    return DeviceStatusPacket{device_status::kStatusType, device_status::kWriteAck, static_cast<std::uint8_t>(accepted ? 0 : 1),
                        0};
}

std::vector<std::uint8_t> statusInputReport(const DeviceStatusPacket& packet)
{
    // The report id comes first and shifts the packet by one byte; the rest of the fixed-size
    // report stays zero.
    std::vector<std::uint8_t> r(P::kStatusReportSize, 0);
    r[0] = P::kStatusReportId;
    r[1] = packet.type;
    r[2] = packet.code;
    r[3] = packet.value;
    r[4] = packet.level;
    return r;
}

std::vector<std::uint8_t> statusNotification(const DeviceStatusPacket& packet)
{
    // The same four bytes in the same order, with neither report id nor padding.
    return {packet.type, packet.code, packet.value, packet.level};
}

} // namespace kestrova
