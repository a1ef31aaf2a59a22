#pragma once
// The cable module's decisions that need no device: how a status input report becomes a monitor
// message, and which of the cable's HID collections carry feature reports and status packets.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrova {

// Status input report: report id, then the four bytes type, code, value, level.
inline constexpr std::size_t kStatusReportIdAt = 0;
inline constexpr std::size_t kStatusTypeAt = 1;
inline constexpr std::size_t kStatusCodeAt = 2;
inline constexpr std::size_t kStatusValueAt = 3;
inline constexpr std::size_t kStatusLevelAt = 4;
inline constexpr std::size_t kStatusReportMinLength = 5;
inline constexpr std::uint8_t kStatusReportId = 3;
static_assert(kStatusLevelAt < kStatusReportMinLength);

struct MonitorPost {
    std::uintptr_t wParam = 0; // code * 256 + type
    std::intptr_t lParam = 0;  // level * 256 + value
    friend bool operator==(const MonitorPost&, const MonitorPost&) = default;
};

// The event message for one input report, or nothing when it is not a status packet.
std::optional<MonitorPost> statusPostOf(std::span<const std::uint8_t> report);

struct CableCollection {
    std::string path;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
};

struct CablePaths {
    std::string feature; // where feature reports go
    std::string status;  // whose input reports carry status packets
    friend bool operator==(const CablePaths&, const CablePaths&) = default;
};

// The mouse answers on the collections its receivers use (usage pages 0x000B for reports to the
// mouse, 0x000A for status packets); a vendor-defined page comes next, any other collection last.
// Empty paths when the list is empty.
CablePaths chooseCablePaths(std::span<const CableCollection> collections);

} // namespace kestrova
