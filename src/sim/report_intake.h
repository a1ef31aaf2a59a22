#pragma once
// The mouse's side of the settings reports: every report is checked (id, length byte, page
// byte, checksum, the polling complement) before it touches the state; a bad one changes
// nothing and says why it was refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/byte_io.h"
#include "sim/device_state.h"

namespace kestrova {

namespace sim_report {
inline constexpr std::uint8_t kDpi = 0x04;
inline constexpr std::uint8_t kLighting = 0x05;
inline constexpr std::uint8_t kPolling = 0x06;
inline constexpr std::uint8_t kButtons = 0x08;
inline constexpr std::uint8_t kMacroPage = 0x09;
inline constexpr std::uint8_t kPrologue = 0x0C;
inline constexpr std::uint8_t kQuery = 0xA0;
// Asking over Bluetooth for everything at once.
inline constexpr std::uint8_t kQueryAll = 0x08;

inline constexpr std::size_t kId = 0;
inline constexpr std::size_t kLength = 1;
inline constexpr std::size_t kPage = 2;
inline constexpr std::size_t kPayload = 3;

inline constexpr std::size_t kPrologueSize = 10;
inline constexpr std::size_t kDpiSize = 56;
inline constexpr std::size_t kLightingSize = 15;
inline constexpr std::size_t kPollingSize = 9;
inline constexpr std::size_t kButtonsSize = 59;
inline constexpr std::size_t kMacroPageSize = 131;
inline constexpr std::size_t kQuerySize = 8;

inline constexpr std::size_t kDpiChecksum = 50;
inline constexpr std::size_t kLightingChecksum = 11;
inline constexpr std::size_t kButtonsChecksum = 57;
inline constexpr std::size_t kMacroChecksum = 129;
static_assert(kMacroChecksum + 2 == kMacroPageSize);
static_assert(kButtonsChecksum + 2 == kButtonsSize);
static_assert(kMacroPageSize - kPayload == kMacroPagePayload);

// DPI report
inline constexpr std::size_t kDpiLiftRipple = 3;
inline constexpr std::size_t kDpiSnapSync = 4;
inline constexpr std::size_t kDpiEnabledBits = 5;
inline constexpr std::size_t kDpiLow = 8;
inline constexpr std::size_t kDpiHigh = 16;
inline constexpr std::size_t kDpiCurrentStage = 24;
inline constexpr std::size_t kDpiColours = 25;
static_assert(kDpiHigh == kDpiLow + kSimStageCount);
static_assert(kDpiColours + 3 * kSimStageCount == 49);

// Lighting report
inline constexpr std::size_t kLightMode = 3;
inline constexpr std::size_t kLightSleepSpeed = 4;
inline constexpr std::size_t kLightSleepBrightness = 5;
inline constexpr std::size_t kLightColour = 6;
inline constexpr std::size_t kLightOff = 9;
inline constexpr std::size_t kLightDebounce = 10;
static_assert(kLightDebounce + 1 == kLightingChecksum);

// Polling report
inline constexpr std::size_t kPollingCode = 3;
inline constexpr std::size_t kPollingComplement = 4;

// Query request (feature path): 0xA0, id, length, 0, value, 0, 0, 0.
inline constexpr std::size_t kQueryId = 1;
inline constexpr std::size_t kQueryLength = 2;
inline constexpr std::size_t kQueryValue = 4;

// 64-byte chunk of a macro page on the cable and the 2.4 GHz receiver.
inline constexpr std::size_t kChunkSize = 64;
inline constexpr std::size_t kChunkIndex = 3;
inline constexpr std::size_t kChunkData = 4;
inline constexpr std::size_t kChunkPayload = 60;
inline constexpr std::uint8_t kChunkFullLength = 0x40;
inline constexpr std::uint8_t kChunkLastLength = 0x0C;
static_assert(kChunkData + kChunkPayload == kChunkSize);
static_assert(kChunkPayload * 2 + (kChunkLastLength - kChunkData) == kMacroPagePayload);

// 64-byte output report of the 4 kHz receivers: 0x04, 0x0C, command, arguments, sum of 0 to 9.
inline constexpr std::size_t k4kSize = 64;
inline constexpr std::uint8_t k4kReportId = 0x04;
inline constexpr std::uint8_t k4kLength = 0x0C;
inline constexpr std::size_t k4kCommand = 2;
inline constexpr std::size_t k4kQueryId = 3;
inline constexpr std::size_t k4kQueryLength = 4;
inline constexpr std::size_t k4kQueryValue = 5;
inline constexpr std::size_t k4kChecksum = 10;
} // namespace sim_report

// A query the mouse accepted: which report to prepare (or all of them, over Bluetooth).
struct QueryRequest {
    std::uint8_t id = 0;
    bool all = false;
};

struct IntakeVerdict {
    bool accepted = false;
    bool settingsWrite = false; // a write the 2.4 GHz receiver acknowledges
    std::string what;
    std::string reason; // why it was refused
    std::optional<QueryRequest> query;
};

// The length of report 4, 5 or 6, the reports a query may ask for; nullopt for any other id.
std::optional<std::size_t> readableReportLength(std::uint8_t id);

// The 16-bit sum as the reports carry it, high byte first, at `at`.
std::uint16_t storedSum(ConstBytes report, std::size_t at);

// A whole report: through the cable's or the receiver's feature path (macro pages excepted,
// they come in chunks) or over Bluetooth (macro pages whole).
IntakeVerdict takeWholeReport(DeviceState& state, ConstBytes report, bool bluetooth);

// Collects the three chunks of a macro page; a page is stored only when its last chunk has
// arrived in order and the reassembled page's checksum holds.
class MacroChunkAssembler {
public:
    IntakeVerdict take(DeviceState& state, ConstBytes chunk);
    bool pending() const { return expected_ != 0; }

private:
    std::uint8_t expected_ = 0; // next chunk number; 0: none under way
    std::uint8_t page_ = 0;
    MacroPage payload_{};
};

// An output report written to a 4 kHz receiver. They carry queries only.
IntakeVerdict takeReceiver4kReport(ConstBytes report);

} // namespace kestrova
