#pragma once
// What the mouse sends: query replies in the forms the program's read-back decodes, the query
// acknowledgement, and status packets in each connection's wire form.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/device_state.h"
#include "sim/report_intake.h"
#include "sim/sim_link.h"

namespace kestrova {

namespace sim_reply {
// Query acknowledgement: 0xA0, 1 when a reply is being prepared (0 when not), id, length.
inline constexpr std::size_t kAckStatus = 1;
inline constexpr std::size_t kAckId = 2;
inline constexpr std::size_t kAckLength = 3;

// DPI block (the read-back report from byte 3): stage values in units of 50 DPI minus one.
inline constexpr std::size_t kBlockLiftRipple = 0;
inline constexpr std::size_t kBlockSnapSync = 1;
inline constexpr std::size_t kBlockEnabledBits = 2;
inline constexpr std::size_t kBlockHighRange = 3;
inline constexpr std::size_t kBlockLow = 5;
inline constexpr std::size_t kBlockHigh = 13;
inline constexpr std::size_t kBlockCurrentStage = 21;
inline constexpr std::size_t kBlockColours = 22;
inline constexpr std::size_t kBlockTail = 46;
inline constexpr std::size_t kDpiBlockSize = 49;
inline constexpr std::size_t kDpiReplyChecksum = 3 + kDpiBlockSize;
static_assert(kBlockColours + 3 * kSimStageCount == kBlockTail);
static_assert(kDpiReplyChecksum + 2 <= sim_report::kDpiSize);

// Lighting block (the read-back report from byte 3).
inline constexpr std::size_t kLightBlockSize = 8;

// Bluetooth reply: 0xA0, polling interval code, 0, DPI block, 0, lighting block.
inline constexpr std::size_t kBleInterval = 1;
inline constexpr std::size_t kBleDpiBlock = 3;
inline constexpr std::size_t kBleLightBlock = 53;
inline constexpr std::size_t kBleReplySize = 64;
static_assert(kBleDpiBlock + kDpiBlockSize < kBleLightBlock);
static_assert(kBleLightBlock + kLightBlockSize <= kBleReplySize);

// Input reports of the receivers: report id 3, then the four bytes of a status packet.
inline constexpr std::uint8_t kStatusReportId = 3;
inline constexpr std::size_t kStatusReportSize = 8;
inline constexpr std::size_t kReceiver4kReportSize = 64;
} // namespace sim_reply

namespace device_status {
inline constexpr std::uint8_t kStatusType = 3;
inline constexpr std::uint8_t kDpiStage = 0x10;
inline constexpr std::uint8_t kPolling = 0x20;
inline constexpr std::uint8_t kBattery = 0x40;
inline constexpr std::uint8_t kWriteAck = 0x50;
inline constexpr std::uint8_t kLightingMode = 0x70;
inline constexpr std::uint8_t kOnBattery = 1;
inline constexpr std::uint8_t kCharged = 2;
inline constexpr std::uint8_t kCharging = 3;
} // namespace device_status

struct DeviceStatusPacket {
    std::uint8_t type = device_status::kStatusType;
    std::uint8_t code = 0;
    std::uint8_t value = 0;
    std::uint8_t level = 0;

    friend bool operator==(const DeviceStatusPacket&, const DeviceStatusPacket&) = default;
};

// Reply of report 4, 5 or 6 to a feature-path query; empty for any other id.
std::vector<std::uint8_t> featureReply(const DeviceState& state, std::uint8_t id);
std::vector<std::uint8_t> queryAcknowledgement(std::optional<QueryRequest> prepared);
std::vector<std::uint8_t> bluetoothReply(const DeviceState& state);
// A 64-byte input report of a 4 kHz receiver carrying `content` from byte 0.
std::vector<std::uint8_t> receiver4kReport(ConstBytes content);

DeviceStatusPacket dpiStagePacket(Link link, std::uint8_t stage);
DeviceStatusPacket pollingPacket(Link link, const DeviceState& state);
DeviceStatusPacket lightingModePacket(std::uint8_t mode);
DeviceStatusPacket batteryPacket(const DeviceState& state);
DeviceStatusPacket writeAckPacket(bool accepted);

std::vector<std::uint8_t> statusInputReport(const DeviceStatusPacket& packet);
std::vector<std::uint8_t> statusNotification(const DeviceStatusPacket& packet);

} // namespace kestrova
