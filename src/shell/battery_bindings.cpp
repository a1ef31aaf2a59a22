#include "shell/battery_bindings.h"

namespace kestrova {

namespace {

using B = BatteryWindowEvent;

constexpr ControlBinding<BatteryWindowAction> kBindings[] = {
    {ControlEvent::Click, "exit", {B::Close}},
    {ControlEvent::Click, "battery_range_day", {B::ShowRange, PlotRange::Day}},
    {ControlEvent::Click, "battery_range_week", {B::ShowRange, PlotRange::Week}},
    {ControlEvent::Click, "battery_range_month", {B::ShowRange, PlotRange::Month}},
};

} // namespace

std::string_view rangeOption(PlotRange range)
{
    for (const auto& row : kBindings)
        if (row.event == BatteryWindowAction{B::ShowRange, range})
            return row.control;
    return {};
}

std::optional<BatteryWindowAction> batteryWindowAction(ControlEvent on, std::string_view control)
{
    return boundEvent(kBindings, on, control);
}

} // namespace kestrova
