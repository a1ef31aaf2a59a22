#pragma once
// The battery history's SQLite file (Qt's QSQLITE driver), one connection per object, used on
// the thread that opened it. Spans are keyed by their start; the file carries the program's
// application id, so a file that is not ours is told from an empty one.

#include <QSqlError>
#include <QString>

#include <optional>

#include "battery/battery_history.h"

namespace kestrova {

enum class DatabaseOpen { Ok, NotOurs, Damaged, CannotOpen };

class BatteryDatabase {
public:
    enum class Mode { ReadWrite, ReadOnly };

    BatteryDatabase();
    ~BatteryDatabase();
    BatteryDatabase(const BatteryDatabase&) = delete;
    BatteryDatabase& operator=(const BatteryDatabase&) = delete;

    // ReadWrite creates the file and its tables when they are missing, in WAL mode.
    DatabaseOpen open(const QString& path, Mode mode);
    void close();

    // One transaction for many writes (what the writer has gathered since it last woke).
    bool begin();
    bool commit();
    bool putSpan(const BatterySpan& span);
    bool putEvent(const BatteryEvent& event);
    // Spans that end at or after `since` and events from then on, oldest first; at most
    // `limit` of each, the newest kept.
    std::optional<BatteryRecords> readSince(EpochMs since, int limit = 1'000'000);
    // A year kept; spans that ended more than 30 days ago thinned to one an hour.
    bool thin(EpochMs now);

    // The last error was SQLite saying the file is damaged or is no database.
    bool lastErrorIsDamage() const { return damaged_; }
    QString lastError() const { return lastError_; }

private:
    bool exec(const QString& statement);
    void noteError(const QSqlError& error);

    QString connection_;
    bool damaged_ = false;
    QString lastError_;
};

} // namespace kestrova
