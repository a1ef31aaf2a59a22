/*
 * Drives the SQLite battery history through its calls and opens it again on the same file to see
 * what reached the disk. The fixture's open flushes each new store, so that thinning, moving a
 * file aside or reporting a failure is over before a test looks. The store asks the fixture for
 * the time, which keeps ages exact. The problems it reports are collected under a mutex, so that
 * the handler can be called from another thread. Where a test reopens the file, an inner scope
 * destroys the first store before the second one starts.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/sqlite/battery_database.h"
#include "platform/sqlite/sqlite_battery_history.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

constexpr EpochMs kNow = 1'799'020'800'000; // 2027-01-04 00:00 UTC

struct Problems {
    std::mutex mutex;
    std::vector<std::pair<HistoryProblem, QString>> seen;
    // The handler keeps a pointer to this object, which must therefore outlive the stores that
    // hold it. The stores are locals of the test bodies, so they go before the fixture's member
    // does.
    SqliteBatteryHistory::ProblemHandler handler()
    {
        return [this](HistoryProblem p, const QString& detail) {
            std::lock_guard lock(mutex);
            seen.emplace_back(p, detail);
        };
    }
};

struct StoreTest : ::testing::Test {
    TempDir dir;
    // The two folders do not exist at first; the store has to create them.
    QString path = QString::fromStdString((dir / "state" / "kestrova" / "battery.sqlite").string());
    Problems problems;
    EpochMs now = kNow;

    std::unique_ptr<SqliteBatteryHistory> open()
    {
        // The clock callback reads the member at each call, so a store follows a test that changes
        // now.
        auto history = std::make_unique<SqliteBatteryHistory>(path, problems.handler(), [this] { return now; });
        history->flush();
        return history;
    }
    // The folder must exist by now, because directory_iterator throws on a missing one.
    std::vector<std::filesystem::path> brokenFiles() const
    {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir / "state" / "kestrova"))
            if (e.path().filename().string().starts_with("battery.sqlite.broken-"))
                out.push_back(e.path());
        return out;
    }
};

TEST_F(StoreTest, SpansAndEventsComeBackAfterARestartWithGrownSpansReplaced)
{
    const BatterySpan first{kNow - 3 * kMsPerHour, kNow - 3 * kMsPerHour, 80, false, HistoryLink::Bluetooth};
    // It has the same start as the first span, so putting it replaces that one: three puts leave
    // two spans.
    const BatterySpan grown{first.start, kNow - 2 * kMsPerHour, 80, false, HistoryLink::Bluetooth};
    const BatterySpan charging{kNow - kMsPerHour, kNow - 10 * kMsPerMinute, std::nullopt, true, HistoryLink::Cable};
    const BatteryEvent connected{kNow - 3 * kMsPerHour, BatteryEventKind::Connected};
    const BatteryEvent started{kNow - kMsPerHour, BatteryEventKind::ChargingStarted};
    {
        auto history = open();
        history->putEvent(connected);
        history->putSpan(first);
        history->putSpan(grown);
        history->putEvent(started);
        history->putSpan(charging);
        EXPECT_EQ(history->recordsSince(0).spans, (std::vector{grown, charging})) << "answered from memory at once";
    }
    auto again = open();
    const BatteryRecords records = again->recordsSince(0);
    EXPECT_EQ(records.spans, (std::vector{grown, charging}));
    EXPECT_EQ(records.events, (std::vector{connected, started}));
    // The limit lies 90 minutes back. The grown span ended 120 minutes back and drops out; the
    // charging one began 60 minutes back and stays.
    EXPECT_EQ(again->recordsSince(kNow - 90 * kMsPerMinute).spans, std::vector{charging});
    EXPECT_TRUE(problems.seen.empty());
}

TEST_F(StoreTest, OlderThanThirtyDaysIsThinnedToOneAnHourAndOlderThanAYearIsGone)
{
    // kNow is a midnight, so this is one too, and each group of six spans below fills exactly one
    // clock hour.
    const EpochMs old = kNow - 40 * kMsPerDay;
    {
        auto history = open();
        // Three hours of a level change every ten minutes, 40 days ago; the same two days ago.
        for (const EpochMs base : {old, kNow - 2 * kMsPerDay})
            for (int i = 0; i < 18; ++i)
                history->putSpan({base + i * 10 * kMsPerMinute, base + (i * 10 + 9) * kMsPerMinute, 90 - i, false,
                                  HistoryLink::Receiver24});
        history->putSpan({kNow - 400 * kMsPerDay, kNow - 400 * kMsPerDay + kMsPerHour, 50, false, HistoryLink::Cable});
        history->putEvent({kNow - 400 * kMsPerDay, BatteryEventKind::Connected});
        history->putEvent({old, BatteryEventKind::Connected});
    }
    auto again = open(); // thins as it opens
    const BatteryRecords records = again->recordsSince(0);
    std::vector<BatterySpan> thinned, recent;
    for (const BatterySpan& s : records.spans)
        (s.start < kNow - 30 * kMsPerDay ? thinned : recent).push_back(s);
    EXPECT_EQ(recent.size(), 18u);
    ASSERT_EQ(thinned.size(), 3u);
    // Spans 0, 6 and 12 open the three hours, so the levels kept are 90, 84 and 78, the first of
    // each hour. The sixth span of an hour starts at minute 50 and lasts nine minutes, which gives
    // the end at minute 59.
    for (int h = 0; h < 3; ++h) {
        EXPECT_EQ(thinned[h].start, old + h * kMsPerHour);
        EXPECT_EQ(thinned[h].end, old + (h * 60 + 59) * kMsPerMinute) << "the hour's span reaches to its last reading";
        EXPECT_EQ(thinned[h].level, 90 - 6 * h);
    }
    // The event from 400 days ago is gone with its span, while the one from 40 days ago is past
    // the thirty days but within the year.
    EXPECT_EQ(records.events, (std::vector{BatteryEvent{old, BatteryEventKind::Connected}}));
}

TEST_F(StoreTest, ADamagedOrForeignFileIsMovedAsideOnceAndANewHistoryBegins)
{
    // The first file is no SQLite database at all; the second is a sound one with somebody else's
    // table, so being readable is not enough for the store to accept it.
    struct Case {
        const char* name;
        void (*make)(const QString& path);
    } cases[] = {
        {"garbage",
         [](const QString& p) {
             // The temporary stream closes at the end of this statement, so the file is complete
             // when its size is taken.
             std::ofstream(p.toStdString()) << std::string(8192, 'x');
         }},
        {"another program's database",
         [](const QString& p) {
             {
                 // The inner scope ends the life of db before removeDatabase, which Qt requires to
                 // be called with no object still using the connection.
                 QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                 db.setDatabaseName(p);
                 ASSERT_TRUE(db.open());
                 QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes(text TEXT)"));
                 db.close();
             }
             QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so that the file moved aside in the first one is
        // not counted in the second.
        std::filesystem::remove_all(dir / "state");
        std::filesystem::create_directories(dir / "state" / "kestrova");
        problems.seen.clear();
        c.make(path);
        const auto size = std::filesystem::file_size(path.toStdString());
        {
            auto history = open();
            history->putSpan({kNow, kNow, 70, false, HistoryLink::Receiver24});
        }
        // The second opening must accept the file that the first one began; moving it aside again
        // would leave two broken files and two reports.
        auto again = open();
        EXPECT_EQ(again->recordsSince(0).spans.size(), 1u);
        const auto broken = brokenFiles();
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(std::filesystem::file_size(broken[0]), size) << "the old file is kept as it was";
        ASSERT_EQ(problems.seen.size(), 1u);
        EXPECT_EQ(problems.seen[0].first, HistoryProblem::MovedAside);
        EXPECT_EQ(problems.seen[0].second.toStdString(), broken[0].string());
    }
}

TEST_F(StoreTest, AFullDiskOrAnUnwritablePlaceIsReportedOnceAndTheRunKeepsItsHistory)
{
    {
        auto history = open();
        history->putSpan({kNow, kNow, 70, false, HistoryLink::Receiver24});
        history->flush();
        // With the limit at the file's present size, any growth fails as it would on a full disk.
        // Being declared after history, it goes out of scope first, so the store closes without
        // it.
        FileSizeLimit full(std::filesystem::file_size(path.toStdString()));
        // Each level differs from the one before it, and i % 60 keeps them between 11 and 70. The
        // 400 failing puts must lead to one report, while the 200 new spans and the first one stay
        // readable from memory.
        for (int i = 1; i <= 200; ++i) {
            history->putSpan({kNow + i * kMsPerMinute, kNow + i * kMsPerMinute, 70 - i % 60, false, HistoryLink::Receiver24});
            history->putEvent({kNow + i * kMsPerMinute, BatteryEventKind::LevelRose});
        }
        history->flush();
        EXPECT_EQ(history->recordsSince(0).spans.size(), 201u);
    }
    ASSERT_EQ(problems.seen.size(), 1u);
    EXPECT_EQ(problems.seen[0].first, HistoryProblem::CannotWrite);
    EXPECT_TRUE(brokenFiles().empty()) << "a full disk is no damage";

    problems.seen.clear();
    // /dev/null is not a folder, so nothing can be created below it, not even by root.
    path = QStringLiteral("/dev/null/kestrova/battery.sqlite");
    auto unwritable = open();
    unwritable->putSpan({kNow, kNow, 70, false, HistoryLink::Receiver24});
    unwritable->flush();
    EXPECT_EQ(unwritable->recordsSince(0).spans.size(), 1u);
    ASSERT_EQ(problems.seen.size(), 1u);
    EXPECT_EQ(problems.seen[0].first, HistoryProblem::CannotWrite);
}

TEST_F(StoreTest, AReaderBesideTheWriterSeesWhatWasWritten)
{
    // The writer stays open while a second connection reads the same file, as when the command
    // line tool runs beside the program. Only the flush makes sure that the span is there to be
    // read.
    auto history = open();
    history->putSpan({kNow, kNow + kMsPerMinute, 55, false, HistoryLink::Bluetooth});
    history->flush();
    BatteryDatabase reader;
    ASSERT_EQ(reader.open(path, BatteryDatabase::Mode::ReadOnly), DatabaseOpen::Ok);
    const auto records = reader.readSince(0);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->spans, (std::vector{BatterySpan{kNow, kNow + kMsPerMinute, 55, false, HistoryLink::Bluetooth}}));
}

} // namespace
} // namespace kestrova::test
