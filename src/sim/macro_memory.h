#pragma once
// Reading a macro back out of the mouse's page memory the way its firmware plays it: from a
// start page, unit by unit, following continuation pairs onto later pages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/macro_record.h"
#include "sim/device_state.h"

namespace kestrova {

// Offsets into a page's payload (the page report from its byte 3 on).
namespace macro_page_layout {
inline constexpr std::size_t kMode = 0;
inline constexpr std::size_t kExtra = 1; // three bytes
inline constexpr std::size_t kRepeat = 4;
inline constexpr std::size_t kUnitCount = 25;
inline constexpr std::size_t kEvents = 26;
inline constexpr std::size_t kChecksum = 126; // two bytes, high first, over payload 0 to 125
inline constexpr std::size_t kMaxEventBytes = kChecksum - kEvents;
static_assert(kChecksum + 2 == kMacroPagePayload);
static_assert(kMaxEventBytes == 100);
} // namespace macro_page_layout

inline constexpr std::uint8_t kUnitMove = 0xF6;
inline constexpr std::uint8_t kUnitContinue = 0xFE;
inline constexpr std::uint8_t kUnitDelayExtension = 0x03;
inline constexpr std::uint8_t kReleaseFlag = 0x80;

struct MacroEvent {
    std::uint8_t kind = ACTION_PRESS; // ActionKind
    std::uint8_t code = 0;
    std::uint16_t delay = 0; // milliseconds, as the mouse waits them
    std::int16_t moveX = 0;
    std::int16_t moveY = 0;

    friend bool operator==(const MacroEvent&, const MacroEvent&) = default;
};

struct DeviceMacro {
    std::uint8_t mode = 0;
    std::array<std::uint8_t, 3> extra{};
    std::uint8_t repeat = 0;
    std::vector<MacroEvent> events;
    std::vector<std::uint8_t> pages; // the pages it was read from, in order
};

struct MacroReadResult {
    std::optional<DeviceMacro> macro;
    std::string error; // why there is none
};

MacroReadResult readMacro(const std::map<std::uint8_t, MacroPage>& pages, std::uint8_t startPage);

} // namespace kestrova
