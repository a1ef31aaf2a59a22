#pragma once
// What the battery window's controls ask for: the window binds them through one table, which also
// names the option of each plot range.

#include <optional>
#include <string_view>

#include "battery/battery_plot_data.h"
#include "common/control_events.h"

namespace kestrova {

enum class BatteryWindowEvent { Close, ShowRange };

struct BatteryWindowAction {
    BatteryWindowEvent event;
    PlotRange range = PlotRange::Day; // of ShowRange

    friend bool operator==(const BatteryWindowAction&, const BatteryWindowAction&) = default;
};

// The option that shows range.
std::string_view rangeOption(PlotRange range);

// Nothing for what the window does not take.
std::optional<BatteryWindowAction> batteryWindowAction(ControlEvent on, std::string_view control);

} // namespace kestrova
