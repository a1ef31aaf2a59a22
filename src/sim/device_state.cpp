/*
 * Builds the virtual mouse's starting state and converts between report interval, polling option
 * and rate. The stage search reads a state and returns a stage number without changing anything.
 * Nothing is kept between calls, so the order of calls does not matter.
 */
#include "sim/device_state.h"

namespace kestrova {

DeviceState factoryState()
{
    DeviceState s;
    constexpr std::array<std::uint16_t, kSimStageCount> dpi{800, 1600, 2400, 4800, 10000, 26000, 400, 3200};
    constexpr std::array<Rgb, kSimStageCount> colours{{{255, 0, 0},
                                                       {0, 255, 0},
                                                       {0, 0, 255},
                                                       {0, 255, 255},
                                                       {255, 255, 0},
                                                       {255, 0, 255},
                                                       {255, 64, 0},
                                                       {255, 255, 255}}};
    // Stage numbers start at 1 and indexes at 0, so i < 6 enables stages 1 to 6.
    for (std::size_t i = 0; i < kSimStageCount; ++i)
        s.stages[i] = StageSetting{dpi[i], i < 6, colours[i]};
    // A stage number, not an index: 2 means stages[1], 1600 DPI.
    s.activeStage = 2;
    s.sensor = SensorOptions{0, 1, 0, 1};
    s.lighting = LightingSetting{3, 8, 3, Rgb{0, 255, 0}};
    s.sleepTimer = 6;
    s.lightOffTimer = 2;
    s.debounce = 4;
    s.pollingInterval = 1;
    s.highSpeedPolling = 3;
    // Left, right, middle, back, forward, the rest off; as a new mouse comes.
    constexpr std::array<std::uint8_t, 5> firstTypes{2, 3, 4, 5, 6};
    for (std::size_t b = 0; b < kSimButtonCount; ++b)
        s.buttons[b] = ButtonTriple{b < firstTypes.size() ? firstTypes[b] : std::uint8_t{1}, 0, 0};
    return s;
}

bool isPollingInterval(std::uint8_t interval)
{
    return interval == 1 || interval == 2 || interval == 4 || interval == 8;
}

// Anything but 8, 4 or 2 becomes option 3, so an invalid interval is not reported here.
std::uint8_t pollingOptionOf(std::uint8_t interval)
{
    switch (interval) {
    case 8:
        return 0;
    case 4:
        return 1;
    case 2:
        return 2;
    default:
        return 3;
    }
}

std::uint8_t pollingIntervalOf(std::uint8_t option)
{
    switch (option) {
    case 0:
        return 8;
    case 1:
        return 4;
    case 2:
        return 2;
    default:
        return 1;
    }
}

// Zero is caught before the division; 8 gives 125.
int pollingRateOf(std::uint8_t interval) { return interval == 0 ? 0 : 1000 / interval; }

// Step 8 comes back to the given stage itself. From stage 6 of the factory state, indexes 6 and 7
// are disabled and step 3 reaches index 0, so the result is stage 1.
std::uint8_t nextEnabledStage(const DeviceState& state, std::uint8_t stage)
{
    for (std::size_t step = 1; step <= kSimStageCount; ++step) {
        const std::size_t candidate = (stage - 1 + step) % kSimStageCount;
        if (state.stages[candidate].enabled)
            return static_cast<std::uint8_t>(candidate + 1);
    }
    return stage;
}

} // namespace kestrova
