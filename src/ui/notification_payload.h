#pragma once
// What a notification carries besides its kind (see notification.h for which kind carries which).

#include <cstdint>
#include <variant>

namespace kestrova::ui {

struct Toggle {
    bool on = false;
    friend bool operator==(const Toggle&, const Toggle&) = default;
};

// Rows and items count from 0; -1 is none.
struct ItemChange {
    int index = -1;
    int previous = -1;
    friend bool operator==(const ItemChange&, const ItemChange&) = default;
};

struct SliderValue {
    int value = 0;
    friend bool operator==(const SliderValue&, const SliderValue&) = default;
};

struct ColourPick {
    std::uint32_t argb = 0;
    friend bool operator==(const ColourPick&, const ColourPick&) = default;
};

struct TimerTick {
    unsigned id = 0;
    friend bool operator==(const TimerTick&, const TimerTick&) = default;
};

using Payload = std::variant<std::monostate, Toggle, ItemChange, SliderValue, ColourPick, TimerTick>;

} // namespace kestrova::ui
