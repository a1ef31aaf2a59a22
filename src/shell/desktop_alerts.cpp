#include "shell/desktop_alerts.h"

namespace kestrova {

std::uint8_t connectionBit(Link c) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(c)); }

std::vector<Alert> DesktopAlerts::observe(const DesktopMouseStatus& status)
{
    std::vector<Alert> alerts;
    if (status == last_)
        return alerts;

    if (status.level) {
        const int level = *status.level;
        if (level <= kBatteryCriticalLevel && criticalArmed_) {
            alerts.push_back({AlertKind::BatteryCritical, level});
            // The lesser alert is covered by this one.
            criticalArmed_ = lowArmed_ = false;
        } else if (level <= kBatteryLowLevel && lowArmed_) {
            alerts.push_back({AlertKind::BatteryLow, level});
            lowArmed_ = false;
        }
        if (level > kBatteryCriticalLevel + kBatteryRearmMargin)
            criticalArmed_ = true;
        if (level > kBatteryLowLevel + kBatteryRearmMargin)
            lowArmed_ = true;
    }

    if (last_.charging && !status.charging && status.level == 100 && belowFull_ && !starting_)
        alerts.push_back({AlertKind::ChargingFinished, 100});
    if (status.level)
        belowFull_ = *status.level < 100;

    const std::uint8_t added = starting_ ? 0 : status.connections & static_cast<std::uint8_t>(~last_.connections);
    for (int c = 0; c < kLinkCount; ++c) {
        const auto connection = static_cast<Link>(c);
        if (added & connectionBit(connection))
            alerts.push_back({AlertKind::Connected, 0, connection});
    }

    last_ = status;
    return alerts;
}

} // namespace kestrova
