#pragma once
// The program's battery history: answered from memory, written to its SQLite file by a thread
// of its own, so the UI thread never waits for the disk. A damaged or foreign file is moved aside
// as "<name>.broken-<date>" and a new one begun; a history that cannot be written (full disk,
// read-only folder) is kept in memory for the run. Either is reported once, from the writer
// thread.

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "battery/memory_battery_history.h"

namespace kestrova {

class BatteryDatabase;

class SqliteBatteryHistory final : public BatteryHistory {
public:
    // detail: the path the broken file was moved to, or the path that cannot be written.
    using ProblemHandler = std::function<void(HistoryProblem problem, const QString& detail)>;
    // now: the wall clock, for thinning and the year kept.
    using WallClock = std::function<EpochMs()>;

    SqliteBatteryHistory(QString path, ProblemHandler onProblem, WallClock now);
    // Writes what is still queued, then ends the writer.
    ~SqliteBatteryHistory() override;
    SqliteBatteryHistory(const SqliteBatteryHistory&) = delete;
    SqliteBatteryHistory& operator=(const SqliteBatteryHistory&) = delete;

    void putSpan(const BatterySpan& span) override;
    void putEvent(const BatteryEvent& event) override;
    BatteryRecords recordsSince(EpochMs since) override;

    // Waits until the writer has opened the file, read it and written what was queued before
    // (tests, and kestrova-ctl's reading).
    void flush();

private:
    using Write = std::variant<BatterySpan, BatteryEvent>;

    void run();
    bool openOrReplace(BatteryDatabase& db);
    void writeBatch(BatteryDatabase& db, const std::vector<Write>& batch);
    void report(HistoryProblem problem, const QString& detail);

    const QString path_;
    ProblemHandler onProblem_;
    WallClock now_;
    MemoryBatteryHistory cache_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Write> queue_;
    bool stopping_ = false;
    std::uint64_t queued_ = 0;  // writes handed over so far
    std::uint64_t written_ = 0; // of which the writer has dealt with so far
    bool ready_ = false;

    bool movedAsideReported_ = false; // writer thread only
    bool unwritableReported_ = false; // writer thread only
    std::thread writer_;
};

} // namespace kestrova
