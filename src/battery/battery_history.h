#pragma once
// The battery's history: what the mouse said about its battery and when, with equal statuses in
// a row folded into one span, beside the events that explain the gaps between spans. This is the
// port the battery logic records through and reads from; the program keeps it in SQLite
// (platform/sqlite), tests and the simulated mouse in memory (battery/memory_battery_history.h).
// Header only: the adapters use these types without linking the battery logic.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/link.h"

namespace kestrova {

// Milliseconds since the Unix epoch by the computer's wall clock.
using EpochMs = std::int64_t;

inline constexpr EpochMs kMsPerMinute = 60 * 1000;
inline constexpr EpochMs kMsPerHour = 60 * kMsPerMinute;
inline constexpr EpochMs kMsPerDay = 24 * kMsPerHour;

// The connection a status came over, as the history stores it: the two 4 kHz families are one.
// Stored as its number: never renumber.
enum class HistoryLink : std::uint8_t { Cable = 0, Receiver24 = 1, Receiver4k = 2, Bluetooth = 3 };
inline constexpr int kHistoryLinkCount = 4;

inline constexpr HistoryLink historyLinkOf(Link link)
{
    switch (link) {
    case Link::Cable: return HistoryLink::Cable;
    case Link::Receiver24: return HistoryLink::Receiver24;
    case Link::Receiver4kA:
    case Link::Receiver4kB: return HistoryLink::Receiver4k;
    case Link::Bluetooth: return HistoryLink::Bluetooth;
    }
    return HistoryLink::Cable;
}

// One run of equal statuses: from the first sample to the last.
struct BatterySpan {
    EpochMs start = 0;
    EpochMs end = 0;
    // Percent; none while charging (the mouse does not report a level then).
    std::optional<int> level;
    bool charging = false;
    HistoryLink link = HistoryLink::Receiver24;

    friend bool operator==(const BatterySpan&, const BatterySpan&) = default;
};

// Stored as its number: never renumber.
enum class BatteryEventKind : std::uint8_t {
    Connected = 0,
    Disconnected = 1,
    Suspended = 2,
    Resumed = 3,
    ChargingStarted = 4,
    ChargingEnded = 5,
    // The wall clock was set (a jump the steady clock did not make).
    ClockChanged = 6,
    // The level rose without charging (the mouse's gauge recalibrated, or another battery).
    LevelRose = 7,
};
inline constexpr int kBatteryEventKindCount = 8;

struct BatteryEvent {
    EpochMs time = 0;
    BatteryEventKind kind = BatteryEventKind::Connected;

    friend bool operator==(const BatteryEvent&, const BatteryEvent&) = default;
};

// Spans by start, events by time, oldest first.
struct BatteryRecords {
    std::vector<BatterySpan> spans;
    std::vector<BatteryEvent> events;
};

// What went wrong with the stored history; the program tells the user once.
enum class HistoryProblem : std::uint8_t {
    // The file was damaged or not ours: it was moved aside and a new history begun.
    MovedAside,
    // The history cannot be written (full disk, read-only folder); it is kept for this run only.
    CannotWrite,
};

class BatteryHistory {
public:
    virtual ~BatteryHistory() = default;
    // A span, new or grown: it replaces the recorded span with the same start. Returns at once;
    // the disk is written elsewhere.
    virtual void putSpan(const BatterySpan& span) = 0;
    virtual void putEvent(const BatteryEvent& event) = 0;
    // The spans that end at or after `since` and the events from then on. Answers from memory.
    virtual BatteryRecords recordsSince(EpochMs since) = 0;

protected:
    BatteryHistory() = default;
    BatteryHistory(const BatteryHistory&) = default;
    BatteryHistory& operator=(const BatteryHistory&) = default;
};

} // namespace kestrova
