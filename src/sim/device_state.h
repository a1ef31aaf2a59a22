#pragma once
// What the virtual mouse holds in its firmware, in the mouse's own terms: DPI as DPI, stage
// numbers from 1, the lighting speed and brightness as the nibbles it was given, the polling
// rate as the report interval in milliseconds. Macro memory is kept as raw pages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace kestrova {

inline constexpr std::size_t kSimStageCount = 8;
inline constexpr std::size_t kSimButtonCount = 18;
// Payload of one macro page: the 128 bytes after id, length and page number.
inline constexpr std::size_t kMacroPagePayload = 128;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct StageSetting {
    std::uint16_t dpi = 0;
    bool enabled = false;
    Rgb colour{};

    friend bool operator==(const StageSetting&, const StageSetting&) = default;
};

// Each option is the nibble the mouse was given.
struct SensorOptions {
    std::uint8_t liftOff = 0;
    std::uint8_t ripple = 0;
    std::uint8_t angleSnap = 0;
    std::uint8_t motionSync = 0;

    friend bool operator==(const SensorOptions&, const SensorOptions&) = default;
};

struct LightingSetting {
    std::uint8_t mode = 0;
    std::uint8_t brightness = 0; // nibble
    std::uint8_t speed = 0;      // nibble, as the mouse counts it
    Rgb colour{};

    friend bool operator==(const LightingSetting&, const LightingSetting&) = default;
};

// Type, parameter 1, parameter 2 of one button, as the button report carries them.
struct ButtonTriple {
    std::uint8_t type = 0;
    std::uint8_t param1 = 0;
    std::uint8_t param2 = 0;

    friend bool operator==(const ButtonTriple&, const ButtonTriple&) = default;
};

using MacroPage = std::array<std::uint8_t, kMacroPagePayload>;

struct DeviceState {
    std::array<StageSetting, kSimStageCount> stages{};
    std::uint8_t activeStage = 1; // 1 to 8
    SensorOptions sensor{};
    LightingSetting lighting{};
    std::uint8_t sleepTimer = 0;
    std::uint8_t lightOffTimer = 0;
    std::uint8_t debounce = 0;
    std::uint8_t pollingInterval = 1;  // milliseconds: 1, 2, 4 or 8
    std::uint8_t highSpeedPolling = 0; // option 0 to 6 of the 4 kHz receivers
    std::array<ButtonTriple, kSimButtonCount> buttons{};
    std::map<std::uint8_t, MacroPage> macroPages;
    std::uint8_t batteryLevel = 100;
    bool charging = false;

    friend bool operator==(const DeviceState&, const DeviceState&) = default;
};

// The settings a new mouse leaves the factory with.
DeviceState factoryState();

// Report interval (1, 2, 4, 8 ms) <-> polling option (3, 2, 1, 0), the form the feature-path
// query reply carries.
bool isPollingInterval(std::uint8_t interval);
std::uint8_t pollingOptionOf(std::uint8_t interval);
std::uint8_t pollingIntervalOf(std::uint8_t option);
// Reports per second of an interval, for people (125 to 1000).
int pollingRateOf(std::uint8_t interval);

// The next enabled stage after `stage` (1 to 8), wrapping; `stage` itself if none is enabled.
std::uint8_t nextEnabledStage(const DeviceState& state, std::uint8_t stage);

} // namespace kestrova
