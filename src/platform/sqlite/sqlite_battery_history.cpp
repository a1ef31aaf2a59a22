/*
 * Answers history reads from memory and hands writes to one thread that alone uses the database.
 * putSpan and putEvent update the cache first, then queue the write under the mutex and wake the
 * writer. The writer loads the stored records into the cache, then takes the whole queue each time
 * it wakes and writes it as one transaction. If the file cannot be used, the cache goes on
 * answering.
 */
#include "platform/sqlite/sqlite_battery_history.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/thread_name.h"
#include "platform/sqlite/battery_database.h"

namespace kestrova {

namespace {

constexpr EpochMs kKeptFor = 365 * kMsPerDay;
constexpr EpochMs kThinEvery = kMsPerDay;
// The newest spans and events the run keeps in memory. A year as the program records it is some
// thousands of spans; a file grown far beyond that by other means is not all read.
constexpr int kRecordsInMemory = 200'000;

} // namespace

// The thread starts in the last initialiser and uses the other members at once, so writer_ must
// stay the last member declared.
SqliteBatteryHistory::SqliteBatteryHistory(QString path, ProblemHandler onProblem, WallClock now)
    : path_(std::move(path)), onProblem_(std::move(onProblem)), now_(std::move(now)), writer_([this] { run(); })
{
}

SqliteBatteryHistory::~SqliteBatteryHistory()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, or the writer could check the flag, miss the notification and sleep
        // on while join waits.
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void SqliteBatteryHistory::putSpan(const BatterySpan& span)
{
    cache_.putSpan(span);
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(span);
        ++queued_;
    }
    wake_.notify_one();
}

void SqliteBatteryHistory::putEvent(const BatteryEvent& event)
{
    cache_.putEvent(event);
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(event);
        ++queued_;
    }
    wake_.notify_one();
}

BatteryRecords SqliteBatteryHistory::recordsSince(EpochMs since) { return cache_.recordsSince(since); }

void SqliteBatteryHistory::flush()
{
    std::unique_lock lock(mutex_);
    // Fixed at the call, so later writes do not prolong the wait: with 5 queued and 3 written it
    // returns at 5, even if the queue has grown to 8.
    const std::uint64_t target = queued_;
    idle_.wait(lock, [&] { return ready_ && written_ >= target; });
}

void SqliteBatteryHistory::report(HistoryProblem problem, const QString& detail)
{
    bool& reported = problem == HistoryProblem::MovedAside ? movedAsideReported_ : unwritableReported_;
    if (reported)
        return;
    reported = true;
    if (onProblem_)
        onProblem_(problem, detail);
}

bool SqliteBatteryHistory::openOrReplace(BatteryDatabase& db)
{
    const DatabaseOpen opened = db.open(path_, BatteryDatabase::Mode::ReadWrite);
    if (opened == DatabaseOpen::Ok)
        return true;
    // A file that merely cannot be opened stays where it is; only a damaged or foreign one is
    // moved aside.
    if (opened == DatabaseOpen::CannotOpen) {
        report(HistoryProblem::CannotWrite, path_);
        return false;
    }
    // SQLite must let go of the file and its journals before they are renamed.
    db.close();
    const QString aside =
        path_ + QStringLiteral(".broken-") + QDateTime::fromMSecsSinceEpoch(now_()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The journal files belong to the old file; a new file must not take them over.
    bool moved = QFile::rename(path_, aside);
    for (const char* suffix : {"-wal", "-shm"})
        if (QFile::exists(path_ + QLatin1String(suffix)))
            moved = QFile::rename(path_ + QLatin1String(suffix), aside + QLatin1String(suffix)) && moved;
    if (!moved) {
        report(HistoryProblem::CannotWrite, path_);
        return false;
    }
    report(HistoryProblem::MovedAside, aside);
    if (db.open(path_, BatteryDatabase::Mode::ReadWrite) == DatabaseOpen::Ok)
        return true;
    report(HistoryProblem::CannotWrite, path_);
    return false;
}

void SqliteBatteryHistory::writeBatch(BatteryDatabase& db, const std::vector<Write>& batch)
{
    bool ok = db.begin();
    for (const Write& w : batch) {
        if (!ok)
            break;
        ok = std::holds_alternative<BatterySpan>(w) ? db.putSpan(std::get<BatterySpan>(w)) : db.putEvent(std::get<BatteryEvent>(w));
    }
    ok = ok && db.commit();
    if (ok)
        return;
    if (db.lastErrorIsDamage() && openOrReplace(db)) {
        // The new file starts from what this run remembers.
        const BatteryRecords all = cache_.recordsSince(0);
        std::vector<Write> again;
        for (const BatterySpan& s : all.spans)
            again.emplace_back(s);
        for (const BatteryEvent& e : all.events)
            again.emplace_back(e);
        if (db.begin()) {
            for (const Write& w : again)
                std::holds_alternative<BatterySpan>(w) ? db.putSpan(std::get<BatterySpan>(w)) : db.putEvent(std::get<BatteryEvent>(w));
            if (db.commit())
                return;
        }
    }
    report(HistoryProblem::CannotWrite, path_);
}

void SqliteBatteryHistory::run()
{
    nameThisThread("battery-history");
    // SQLite creates a missing file but not the folder it belongs in.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    BatteryDatabase db;
    bool open = openOrReplace(db);
    EpochMs lastThin = 0;
    if (open) {
        const EpochMs now = now_();
        // Thinning comes before reading, so fewer rows have to be loaded.
        db.thin(now);
        lastThin = now;
        std::optional<BatteryRecords> stored = db.readSince(now - kKeptFor, kRecordsInMemory);
        // Damage may show only while rows are read; the run then goes on with a new file and
        // nothing loaded from the old one.
        if (!stored && db.lastErrorIsDamage() && openOrReplace(db))
            stored = BatteryRecords{};
        if (stored) {
            for (const BatterySpan& s : stored->spans)
                cache_.putSpan(s);
            for (const BatteryEvent& e : stored->events)
                cache_.putEvent(e);
        } else {
            open = false;
        }
    }
    std::unique_lock lock(mutex_);
    // Set even when the file could not be opened, or flush would wait forever.
    ready_ = true;
    idle_.notify_all();
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Stopping waits for an empty queue, so writes queued before the destructor ran are still
        // handled.
        if (queue_.empty() && stopping_)
            return;
        std::vector<Write> batch;
        // Taking the whole queue lets the disk work run unlocked, so callers adding writes are not
        // held up by it.
        batch.swap(queue_);
        lock.unlock();
        if (open) {
            writeBatch(db, batch);
            const EpochMs now = now_();
            if (now - lastThin > kThinEvery) {
                db.thin(now);
                cache_.forgetBefore(now - kKeptFor);
                lastThin = now;
            }
        }
        lock.lock();
        // Batches count as dealt with even when they were not stored, so flush returns when the
        // file is unusable.
        written_ += batch.size();
        idle_.notify_all();
    }
}

} // namespace kestrova
