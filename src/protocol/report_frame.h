#pragma once
// The common frame of the settings reports: id, total length, 1 (or the page number), payload,
// and a 16-bit sum of the payload, high byte first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/byte_io.h"

namespace kestrova {

namespace report_id {
inline constexpr std::uint8_t kDpi = 0x04;
inline constexpr std::uint8_t kLighting = 0x05;
inline constexpr std::uint8_t kPolling = 0x06;
inline constexpr std::uint8_t kButtons = 0x08;
inline constexpr std::uint8_t kMacroPage = 0x09;
inline constexpr std::uint8_t kPrologue = 0x0C;
inline constexpr std::uint8_t kQuery = 0xA0;
} // namespace report_id

namespace report_length {
inline constexpr std::size_t kPrologue = 10;
inline constexpr std::size_t kDpi = 56;
inline constexpr std::size_t kLighting = 15;
inline constexpr std::size_t kPolling = 9;
inline constexpr std::size_t kButtons = 59;
inline constexpr std::size_t kMacroPage = 131;
inline constexpr std::size_t kQuery = 8;
} // namespace report_length

// Where the checksum of each summed report sits; the sum covers bytes 3 up to it.
namespace checksum_at {
inline constexpr std::size_t kDpi = 50;
inline constexpr std::size_t kLighting = 11;
inline constexpr std::size_t kButtons = 57;
inline constexpr std::size_t kMacroPage = 129;
} // namespace checksum_at

inline constexpr std::size_t kPayloadStart = 3;

// A 4 kHz receiver's reports are all this long, both ways.
inline constexpr std::size_t kReceiverReportSize = 64;
using ReceiverReport = std::array<std::uint8_t, kReceiverReportSize>;

// A query as a 4 kHz receiver takes it, in an output report of its own: 0x04, its length 0x0C,
// the query (0xA0, id, length, value), and at kChecksum the 16-bit sum of every byte before it,
// high byte first.
namespace receiver_query {
inline constexpr std::uint8_t kReportId = 0x04;
inline constexpr std::uint8_t kLength = 0x0C;
inline constexpr std::size_t kQuery = 2;
inline constexpr std::size_t kChecksum = 10;
static_assert(kChecksum + 2 == kLength);
} // namespace receiver_query
ReceiverReport receiverQueryFrame(std::uint8_t id, std::uint8_t length, std::uint8_t value);

// A zeroed report of `length` bytes with id, the length byte and the third byte set.
std::vector<std::uint8_t> newReport(std::uint8_t id, std::size_t length, std::uint8_t third = 1);

// Writes the sum of bytes 3 .. checksumAt-1 at checksumAt, high byte first.
void sealReport(Bytes report, std::size_t checksumAt);

// True when the checksum at checksumAt matches bytes 3 .. checksumAt-1.
bool checksumMatches(ConstBytes report, std::size_t checksumAt);

} // namespace kestrova
