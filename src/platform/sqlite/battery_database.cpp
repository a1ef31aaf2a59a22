/*
 * Stores battery spans and events in an SQLite file through a named Qt connection. open comes
 * first: it tells a foreign or damaged file from a usable one before it writes anything, then sets
 * up the tables. Writes are grouped between begin and commit, while thin runs a transaction of its
 * own and so must not be called inside one. Failed statements pass through noteError, whose text
 * and damage flag the owner reads to decide whether to replace the file.
 */
#include "platform/sqlite/battery_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace kestrova {

namespace {

// "KSTB": the program's battery history.
constexpr qint64 kApplicationId = 0x4B535442;
constexpr int kSchemaVersion = 1;
constexpr EpochMs kThinAfter = 30 * kMsPerDay;
constexpr EpochMs kKeptFor = 365 * kMsPerDay;

// Qt keeps connections in a process-wide registry by name, and adding a name already in use
// replaces the older connection, so each object draws its own number.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kestrova-battery-%1").arg(counter.fetch_add(1));
}

} // namespace

BatteryDatabase::BatteryDatabase() : connection_(nextConnectionName()) {}

BatteryDatabase::~BatteryDatabase() { close(); }

void BatteryDatabase::close()
{
    // Nothing is registered before the first open or after an earlier close, so closing twice does
    // no harm.
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        // This copy must be gone before removeDatabase, hence the inner block; Qt warns that the
        // connection is still in use otherwise.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

void BatteryDatabase::noteError(const QSqlError& error)
{
    lastError_ = error.text();
    // SQLITE_CORRUPT, SQLITE_NOTADB
    const QString code = error.nativeErrorCode();
    // Set afresh by each error, so the flag speaks of the latest one only. A later success leaves
    // it as it was; open clears it.
    damaged_ = code == QLatin1String("11") || code == QLatin1String("26");
}

bool BatteryDatabase::exec(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (query.exec(statement))
        return true;
    noteError(query.lastError());
    return false;
}

DatabaseOpen BatteryDatabase::open(const QString& path, Mode mode)
{
    // Lets the same object open again, as the history does after moving a broken file aside.
    close();
    damaged_ = false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    // With the timeout, a statement that meets another connection's lock waits up to two seconds
    // before it fails as busy.
    db.setConnectOptions(mode == Mode::ReadOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000")
                                                : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        noteError(db.lastError());
        return damaged_ ? DatabaseOpen::Damaged : DatabaseOpen::CannotOpen;
    }
    QSqlQuery query(db);
    // SQLite reads the file only when it first needs to, so opening can succeed on a file that is
    // no database. This first query is where that shows, which is why its failure is sorted into
    // damaged or not as well.
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next()) {
        noteError(query.lastError());
        return damaged_ ? DatabaseOpen::Damaged : DatabaseOpen::CannotOpen;
    }
    const qint64 id = query.value(0).toLongLong();
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next()) {
        noteError(query.lastError());
        return damaged_ ? DatabaseOpen::Damaged : DatabaseOpen::CannotOpen;
    }
    const bool empty = query.value(0).toLongLong() == 0;
    // A statement still open holds a read transaction, in which the journal mode cannot change.
    query.finish();
    // A file that never had an id set reports 0. With no tables either it is new and may be taken;
    // id 0 with tables belongs to some other program and is left untouched.
    if (id != kApplicationId && !(id == 0 && empty))
        return DatabaseOpen::NotOurs;
    if (mode == Mode::ReadOnly)
        return DatabaseOpen::Ok;

    // The chain stops at the first failure. It runs on every writable open, and IF NOT EXISTS
    // keeps existing tables and their rows. With WAL, synchronous=NORMAL may lose the latest
    // commits in a power cut but does not corrupt the file.
    const bool created = exec(QStringLiteral("PRAGMA journal_mode=WAL")) && exec(QStringLiteral("PRAGMA synchronous=NORMAL"))
                         && exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId))
                         && exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion))
                         && exec(QStringLiteral("CREATE TABLE IF NOT EXISTS spans(start_ms INTEGER PRIMARY KEY, "
                                                "end_ms INTEGER NOT NULL, level INTEGER, charging INTEGER NOT NULL, "
                                                "link INTEGER NOT NULL)"))
                         && exec(QStringLiteral("CREATE INDEX IF NOT EXISTS spans_end ON spans(end_ms)"))
                         && exec(QStringLiteral("CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, "
                                                "time_ms INTEGER NOT NULL, kind INTEGER NOT NULL)"))
                         && exec(QStringLiteral("CREATE INDEX IF NOT EXISTS events_time ON events(time_ms)"));
    if (created)
        return DatabaseOpen::Ok;
    return damaged_ ? DatabaseOpen::Damaged : DatabaseOpen::CannotOpen;
}

bool BatteryDatabase::begin() { return exec(QStringLiteral("BEGIN")); }

bool BatteryDatabase::commit()
{
    if (exec(QStringLiteral("COMMIT")))
        return true;
    // A COMMIT that fails can leave the transaction open, and the next BEGIN would then fail too,
    // so it is rolled back. The rollback may itself fail and overwrite the error, so the one from
    // COMMIT is kept and put back.
    const QString error = lastError_;
    const bool damaged = damaged_;
    exec(QStringLiteral("ROLLBACK"));
    lastError_ = error;
    damaged_ = damaged;
    return false;
}

bool BatteryDatabase::putSpan(const BatterySpan& span)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // The start is the key, so a span that grows is written again over its old row: start 1000
    // with end 2000, then start 1000 with end 5000, leaves one row ending at 5000.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO spans(start_ms, end_ms, level, charging, link) "
                                 "VALUES(?, ?, ?, ?, ?)"));
    query.addBindValue(QVariant::fromValue<qint64>(span.start));
    query.addBindValue(QVariant::fromValue<qint64>(span.end));
    // A span without a level is stored as NULL, which readSince turns back into no level rather
    // than 0.
    query.addBindValue(span.level ? QVariant(*span.level) : QVariant());
    query.addBindValue(span.charging ? 1 : 0);
    query.addBindValue(static_cast<int>(span.link));
    if (query.exec())
        return true;
    noteError(query.lastError());
    return false;
}

bool BatteryDatabase::putEvent(const BatteryEvent& event)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // Events have no natural key, so putting the same event twice makes two rows.
    query.prepare(QStringLiteral("INSERT INTO events(time_ms, kind) VALUES(?, ?)"));
    query.addBindValue(QVariant::fromValue<qint64>(event.time));
    query.addBindValue(static_cast<int>(event.kind));
    if (query.exec())
        return true;
    noteError(query.lastError());
    return false;
}

std::optional<BatteryRecords> BatteryDatabase::readSince(EpochMs since, int limit)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    BatteryRecords records;
    QSqlQuery spans(db);
    spans.setForwardOnly(true);
    // The inner query keeps the newest rows and the outer one puts them back in time order. With
    // starts 10, 20, 30 and a limit of 2, the inner gives 30, 20 and the result is 20, 30.
    spans.prepare(QStringLiteral("SELECT start_ms, end_ms, level, charging, link FROM "
                                 "(SELECT * FROM spans WHERE end_ms >= ? ORDER BY start_ms DESC LIMIT ?) "
                                 "ORDER BY start_ms"));
    spans.addBindValue(QVariant::fromValue<qint64>(since));
    spans.addBindValue(limit);
    if (!spans.exec()) {
        noteError(spans.lastError());
        return std::nullopt;
    }
    while (spans.next()) {
        const int link = spans.value(4).toInt();
        // A link number outside the enum's range is skipped rather than cast to a value that does
        // not exist.
        if (link < 0 || link >= kHistoryLinkCount)
            continue;
        BatterySpan s{spans.value(0).toLongLong(), spans.value(1).toLongLong(), std::nullopt, spans.value(3).toInt() != 0,
                      static_cast<HistoryLink>(link)};
        if (!spans.value(2).isNull())
            s.level = std::clamp(spans.value(2).toInt(), 0, 100);
        records.spans.push_back(s);
    }
    QSqlQuery events(db);
    events.setForwardOnly(true);
    // Events of the same millisecond are ordered by id, both when the limit cuts and when they are
    // listed.
    events.prepare(QStringLiteral("SELECT time_ms, kind FROM "
                                  "(SELECT * FROM events WHERE time_ms >= ? ORDER BY time_ms DESC, id DESC LIMIT ?) "
                                  "ORDER BY time_ms, id"));
    events.addBindValue(QVariant::fromValue<qint64>(since));
    events.addBindValue(limit);
    if (!events.exec()) {
        noteError(events.lastError());
        // If either query fails, nothing is returned, so spans already read are not passed off as
        // the whole history.
        return std::nullopt;
    }
    while (events.next()) {
        const int kind = events.value(1).toInt();
        if (kind >= 0 && kind < kBatteryEventKindCount)
            records.events.push_back({events.value(0).toLongLong(), static_cast<BatteryEventKind>(kind)});
    }
    return records;
}

bool BatteryDatabase::thin(EpochMs now)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    // Both limits are compared with a span's end, so a span that began long ago but ended lately
    // is left alone. Hours come from integer division: starts 7200000 and 9000000 both give hour
    // 2, so the first row stays, with its own level, charging and link, and its end is moved to
    // the latest end in that hour. An hour already thinned comes out the same on the next run.
    const qint64 cutoff = now - kThinAfter;
    const qint64 yearAgo = now - kKeptFor;
    // The hours are gathered once: the first span of each hour keeps the hour, to the end of the
    // hour's last span. (A query per hour over the old spans would take the writer minutes on a
    // large file.)
    const char* statements[] = {
        "CREATE TEMP TABLE IF NOT EXISTS hours(first INTEGER PRIMARY KEY, last INTEGER NOT NULL)",
        "DELETE FROM hours",
        ("INSERT INTO hours SELECT MIN(start_ms), MAX(end_ms) FROM spans WHERE end_ms < :cutoff "
         "GROUP BY start_ms / 3600000"),
        "DELETE FROM spans WHERE end_ms < :cutoff AND start_ms NOT IN (SELECT first FROM hours)",
        ("UPDATE spans SET end_ms = (SELECT last FROM hours WHERE first = spans.start_ms) "
         "WHERE start_ms IN (SELECT first FROM hours)"),
        "DELETE FROM hours",
        "DELETE FROM spans WHERE end_ms < :yearAgo",
        "DELETE FROM events WHERE time_ms < :yearAgo",
    };
    // All steps share one transaction: a stop halfway would leave spans deleted and the surviving
    // rows not yet stretched over them.
    if (!begin())
        return false;
    for (const char* statement : statements) {
        QSqlQuery query(db);
        query.prepare(QString::fromLatin1(statement));
        const QString text = QString::fromLatin1(statement);
        // The statements take different values, so each is bound only to the names its text
        // contains.
        if (text.contains(QLatin1String(":cutoff")))
            query.bindValue(QStringLiteral(":cutoff"), QVariant::fromValue<qint64>(cutoff));
        if (text.contains(QLatin1String(":yearAgo")))
            query.bindValue(QStringLiteral(":yearAgo"), QVariant::fromValue<qint64>(yearAgo));
        if (!query.exec()) {
            noteError(query.lastError());
            exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return commit();
}

} // namespace kestrova
