#pragma once
// What the battery plot draws, in time and percent: the level as steps over the chosen range,
// broken wherever the history has a gap, the charging times, the marks that explain the gaps,
// and the ticks of the time axis. Plain values, made by the battery logic (battery_plot.h) and
// drawn by the window library's plot widget, which knows nothing else of the battery.

#include <vector>

#include "battery/battery_history.h"

namespace kestrova {

enum class PlotRange { Day, Week, Month };
inline constexpr int kPlotRangeCount = 3;

// A level held from `from` to `to`.
struct PlotStep {
    EpochMs from = 0;
    EpochMs to = 0;
    int level = 0;
    friend bool operator==(const PlotStep&, const PlotStep&) = default;
};

// Steps drawn as one line (joined by vertical strokes); a gap lies between two lines.
using PlotLine = std::vector<PlotStep>;

struct PlotInterval {
    EpochMs from = 0;
    EpochMs to = 0;
    friend bool operator==(const PlotInterval&, const PlotInterval&) = default;
};

enum class PlotMarkKind { Disconnected, Suspended, ClockChanged, LevelRose };

struct PlotMark {
    EpochMs time = 0;
    PlotMarkKind kind = PlotMarkKind::Disconnected;
    friend bool operator==(const PlotMark&, const PlotMark&) = default;
};

// A tick of the time axis: an hour (Day range) or a local midnight (the others).
struct PlotTick {
    EpochMs time = 0;
    bool midnight = false;
};

struct BatteryPlot {
    PlotRange range = PlotRange::Day;
    EpochMs from = 0;
    EpochMs to = 0;
    std::vector<PlotLine> lines;
    std::vector<PlotInterval> charging;
    std::vector<PlotMark> marks;
    std::vector<PlotTick> ticks;
};

} // namespace kestrova
