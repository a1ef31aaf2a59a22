#pragma once
// How the estimate and the plot read the history: which spans follow one another without a
// gap, and which are the mouse's noise.

#include <span>
#include <vector>

#include "battery/battery_history.h"

namespace kestrova {

// The program looks at the mouse at least this often while it is connected (the heartbeat is 5
// minutes); a longer silence means the program was not running.
inline constexpr EpochMs kMaxSampleGap = 12 * kMsPerMinute;
// A rise of up to this many points without charging is the gauge's noise.
inline constexpr int kLevelNoise = 2;

// b follows a without a gap: soon enough, and with no connection, sleep or clock change between.
bool followsWithoutGap(const BatterySpan& a, const BatterySpan& b, std::span<const BatteryEvent> events);

// The spans to read, oldest first: without those that begin after `now` (a clock set back left
// them behind), and without the 0 % a sleeping mouse reports before it wakes with its real level.
std::vector<BatterySpan> usableSpans(const BatteryRecords& records, EpochMs now);

} // namespace kestrova
