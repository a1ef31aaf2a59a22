#pragma once
// The DPI and lighting blocks as the mouse lays them out, counted from the first byte of the
// block. A write report carries its block from kPayloadStart on; a read-back reply returns the
// same block. The encoder and the decoder both go through these offsets.

#include <cstddef>
#include <cstdint>

#include "protocol/profile_config.h"
#include "protocol/report_frame.h"

namespace kestrova {

namespace dpi_block {
// Lift-off distance in the high nibble, ripple control in the low one.
inline constexpr std::size_t kSensor1 = 0;
// Angle snap in the high nibble, motion sync in the low one.
inline constexpr std::size_t kSensor2 = 1;
// Bit i: stage i is enabled.
inline constexpr std::size_t kEnabledBits = 2;
// Read-back only. Bit i: stage i's value lies kHighRangeOffset units above what the bytes say.
inline constexpr std::size_t kHighRangeBits = 3;
// Stage i's DPI (in units of 1 DPI on writes, of 50 DPI less one on read-back), one byte each.
inline constexpr std::size_t kLowBytes = 5;
inline constexpr std::size_t kHighBytes = kLowBytes + kStageCount;
// The current stage, counted from 1.
inline constexpr std::size_t kStage = kHighBytes + kStageCount;
// Stage i's colour: red, green, blue at kColours + 3 * i.
inline constexpr std::size_t kColours = kStage + 1;
inline constexpr std::size_t kColourSize = 3;
// Writes end the block with a 1 here.
inline constexpr std::size_t kEnd = kColours + kColourSize * kStageCount;
// The read-back block.
inline constexpr std::size_t kSize = 49;

// Above this many units of 50 DPI the reply marks the stage and leaves out 300 units.
inline constexpr std::int32_t kHighRangeThreshold = 300;
inline constexpr std::int32_t kHighRangeOffset = 300;

static_assert(kStage == 21 && kColours == 22 && kEnd == 46, "the mouse's DPI block");
static_assert(kEnd < kSize);
static_assert(kPayloadStart + kEnd < checksum_at::kDpi, "the end mark sits before the write's checksum");
} // namespace dpi_block

namespace lighting_block {
// Writes: the mode. Read-back: the mode in the high nibble.
inline constexpr std::size_t kMode = 0;
// 9 - breath speed in the low nibble; the sleep timer's high nibble in the high one.
inline constexpr std::size_t kSpeedAndSleep = 1;
// Brightness in the low nibble; the sleep timer's low nibble in the high one.
inline constexpr std::size_t kBrightnessAndSleep = 2;
// Red, green, blue.
inline constexpr std::size_t kColour = 3;
inline constexpr std::size_t kOffTimer = 6;
inline constexpr std::size_t kDebounce = 7;
inline constexpr std::size_t kSize = 8;

static_assert(kPayloadStart + kSize == checksum_at::kLighting, "the block fills the write's payload");
} // namespace lighting_block

} // namespace kestrova
