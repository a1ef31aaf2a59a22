#pragma once
// Reading the mouse's settings back into a record: polling rate, DPI stages with sensor options,
// and lighting. Button bindings and macros are never read back.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "common/clock.h"
#include "protocol/ble_writer.h"
#include "protocol/connection_mode.h"
#include "protocol/feature_transport.h"
#include "protocol/job_results.h"
#include "protocol/profile_config.h"
#include "protocol/settings_layout.h"

namespace kestrova {

inline constexpr std::size_t kDpiBlockSize = dpi_block::kSize;
inline constexpr std::size_t kLightingBlockSize = lighting_block::kSize;
inline constexpr int kQueryAttempts = 10;
// No new attempt at a block starts once this long has passed since its first request, so that a
// mouse that never answers ends the read-back within seconds; an answer the mouse prepares late
// still comes within it. Every pause between attempts is kept.
inline constexpr Milliseconds kQueryBlockWindow{3000};

// Polling byte: low nibble pollingRate, high nibble highSpeedPollingRate.
void decodePollingByte(ProfileConfig& config, std::uint8_t value);
// 49 bytes; a stage number outside 1..8 leaves currentStage as it was.
void decodeDpiBlock(ProfileConfig& config, std::span<const std::uint8_t> block);
// 8 bytes.
void decodeLightingBlock(ProfileConfig& config, std::span<const std::uint8_t> block);

// The bytes a Bluetooth query reply needs: its id and every byte up to the lighting block's end.
inline constexpr std::size_t kBleQueryReplySize = 61;

// A Bluetooth notification whose first byte is 0xA0: all three blocks in one. A reply shorter
// than kBleQueryReplySize is no answer and changes nothing; false then.
bool decodeBleQueryReply(ProfileConfig& config, std::span<const std::uint8_t> notification);

// Debug lines that no one depends on.
using TraceSink = std::function<void(std::string_view line)>;

struct QueryPorts {
    ConnectionMode& mode;
    FeatureTransport& transport;
    Clock& clock;
    BleWriter* ble = nullptr;
    TraceSink trace = {};
};

// Over Bluetooth only sends the request (the answer comes later as a notification, decoded by
// decodeBleQueryReply); otherwise asks for and decodes each block, each with the same attempts
// and window, leaving a block's fields alone when the mouse does not answer. The first block that
// does not answer ends the read-back: the blocks after it are listed as unanswered without being
// asked for. A request that cannot be sent at all, or a connection that goes away, ends it at once.
ReadBackResult queryProfile(ProfileConfig& config, const QueryPorts& ports);

} // namespace kestrova
