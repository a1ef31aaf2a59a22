#pragma once
// What the program knows about the mouse itself, in one place: the encoder, the decoders, the
// transport and the page read these facts here. Its USB and Bluetooth ids are in device_ids.h,
// the report ids, lengths and checksum places in report_frame.h, the blocks' bytes in
// settings_layout.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "protocol/device_ids.h"

namespace kestrova {

struct MouseDescription {
    // The interval code (the mouse's polling byte: milliseconds between reports) of each polling
    // option, by the record's pollingRate: 125, 250, 500 and 1000 reports a second.
    std::array<std::uint8_t, 4> pollingIntervalCodes{8, 4, 2, 1};
    // The lighting modes that use a brightness; the others are sent unusedBrightness.
    std::array<std::int32_t, 2> brightnessModes{1, 5};
    std::int32_t unusedBrightness = 8;
    // A stage's DPI counts in these steps.
    std::int32_t dpiUnit = 50;
    // A reply is read into a buffer of this size, whatever the report's length.
    std::size_t replyBufferSize = 200;

    // The polling option an interval code stands for; none for a code the mouse never sends.
    constexpr std::optional<std::int32_t> pollingOption(unsigned intervalCode) const
    {
        for (std::size_t i = 0; i < pollingIntervalCodes.size(); ++i)
            if (pollingIntervalCodes[i] == intervalCode)
                return static_cast<std::int32_t>(i);
        return std::nullopt;
    }

    // The interval code for a polling option; an option the mouse does not have is its fastest.
    constexpr std::uint8_t pollingIntervalCode(std::int32_t option) const
    {
        if (option >= 0 && static_cast<std::size_t>(option) < pollingIntervalCodes.size())
            return pollingIntervalCodes[static_cast<std::size_t>(option)];
        return pollingIntervalCodes.back();
    }

    constexpr bool takesBrightness(std::int32_t lightMode) const
    {
        for (std::int32_t mode : brightnessModes)
            if (mode == lightMode)
                return true;
        return false;
    }
};

inline constexpr MouseDescription kMouse{};

using ReplyBuffer = std::array<std::uint8_t, kMouse.replyBufferSize>;

} // namespace kestrova
