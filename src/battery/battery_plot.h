#pragma once
// The battery plot's data made from the history, and what it shows at a time (the hover).

#include <optional>

#include "battery/battery_history.h"
#include "battery/battery_plot_data.h"

namespace kestrova {

EpochMs plotRangeLength(PlotRange range);

// utcOffset: local time minus UTC, for the ticks.
BatteryPlot buildBatteryPlot(const BatteryRecords& records, EpochMs now, PlotRange range, EpochMs utcOffset);

// What the plot shows at a time: the level of the line there, or that the mouse was charging,
// or nothing (a gap).
struct PlotReading {
    std::optional<int> level;
    bool charging = false;
    friend bool operator==(const PlotReading&, const PlotReading&) = default;
};
PlotReading plotReadingAt(const BatteryPlot& plot, EpochMs time);

} // namespace kestrova
