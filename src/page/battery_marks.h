#pragma once
// Where the battery counts as low and as nearly empty: the page's bar and the desktop's alerts
// change at the same levels.

namespace kestrova {

inline constexpr int kBatteryLowLevel = 15;
inline constexpr int kBatteryCriticalLevel = 5;

} // namespace kestrova
