// The battery history's cost: a year of a mouse's statuses as the program records them, on disk
// after the program's own thinning, and the Battery view's plot painted over 30 days of heavy use.
// The plot is painted on the UI thread, whose budget for one event is 8 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "battery/battery_plot.h"
#include "platform/sqlite/battery_database.h"
#include "platform/sqlite/sqlite_battery_history.h"
#include "support/battery_rig.h"
#include "support/temp_dir.h"
#include "ui/battery_plot_widget.h"

namespace kestrova::test {
namespace {

// A day as an owner might spend it: two sessions of use (the program looks every 30 s and at
// every change of level), the computer asleep overnight, the mouse disconnected at midday, and a
// charge whenever the level falls under 15 %.
void liveADay(BatteryRig& rig, double pointsPerHour)
{
    auto session = [&](int minutes) {
        for (int m = 0; m < minutes; ++m) {
            for (int half = 0; half < 2; ++half) {
                rig.advance(30 * 1000);
                rig.charge = std::max(0.0, rig.charge - pointsPerHour / 120);
                rig.reading.level = static_cast<int>(std::ceil(rig.charge - 1e-9));
                rig.see();
            }
            if (rig.charge < 15)
                rig.chargeFully(120);
        }
    };
    session(4 * 60);
    rig.disconnect(60);
    session(5 * 60);
    rig.sleep(14 * 60);
}

std::uintmax_t sizeOnDisk(const std::filesystem::path& db)
{
    std::uintmax_t bytes = 0;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (std::error_code ec; std::filesystem::exists(db.string() + suffix, ec))
            bytes += std::filesystem::file_size(db.string() + suffix);
    return bytes;
}

void BM_BatteryYearOnDisk(benchmark::State& state)
{
    for (auto _ : state) {
        TempDir dir;
        const QString path = QString::fromStdString((dir / "battery.sqlite").string());
        BatteryRig rig;
        const EpochMs start = rig.clock.wall;
        for (int day = 0; day < 365; ++day)
            liveADay(rig, 1.5);
        const EpochMs end = rig.clock.wall;
        const BatteryRecords records = rig.records();
        {
            SqliteBatteryHistory history(path, {}, [end] { return end; });
            for (const BatterySpan& s : records.spans)
                history.putSpan(s);
            for (const BatteryEvent& e : records.events)
                history.putEvent(e);
            history.flush();
        }
        // Opening thins what is older than 30 days; the file keeps its pages for reuse.
        { SqliteBatteryHistory reopened(path, {}, [end] { return end; }); reopened.flush(); }
        state.counters["spans_recorded"] = static_cast<double>(records.spans.size());
        state.counters["events"] = static_cast<double>(records.events.size());
        state.counters["days"] = static_cast<double>(end - start) / kMsPerDay;
        state.counters["bytes_on_disk"] = static_cast<double>(sizeOnDisk(dir / "battery.sqlite"));
    }
}
BENCHMARK(BM_BatteryYearOnDisk)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BatteryPlotPaint30Days(benchmark::State& state)
{
    BatteryRig rig;
    for (int day = 0; day < 30; ++day)
        liveADay(rig, 6); // heavy use: a level change every ten minutes
    const BatteryRecords records = rig.records();
    ui::BatteryPlotWidget widget;
    widget.resize(680, 300);
    widget.setTexts(QStringLiteral("No data"), {QStringLiteral("Disconnected"), QStringLiteral("Computer asleep"),
                                                QStringLiteral("Clock changed"), QStringLiteral("Level rose without charging")});
    const BatteryPlot plot = buildBatteryPlot(records, rig.clock.wall, PlotRange::Month, 0);
    widget.setPlot(plot);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t steps = 0;
    for (const PlotLine& line : plot.lines)
        steps += line.size();
    for (auto _ : state) {
        QPainter painter(&image);
        widget.render(&painter);
    }
    state.counters["spans"] = static_cast<double>(records.spans.size());
    state.counters["steps_drawn"] = static_cast<double>(steps);
}
BENCHMARK(BM_BatteryPlotPaint30Days)->Unit(benchmark::kMillisecond);

// Reading the history and building the plot, which the view does on each change it shows.
void BM_BatteryPlotBuild30Days(benchmark::State& state)
{
    BatteryRig rig;
    for (int day = 0; day < 30; ++day)
        liveADay(rig, 6);
    for (auto _ : state) {
        const BatteryRecords records = rig.history.recordsSince(0);
        benchmark::DoNotOptimize(buildBatteryPlot(records, rig.clock.wall, PlotRange::Month, 0));
    }
}
BENCHMARK(BM_BatteryPlotBuild30Days)->Unit(benchmark::kMillisecond);

// A history file grown to KESTROVA_BENCH_LARGE_HISTORY_MB (1024 for the 1 GB case; unset: not
// run): how long the writer takes to open, thin and read it, and how long the program's own calls
// (a span put, a read for the view) take meanwhile, which must not wait for the file.
void BM_BatteryLargeFileOpen(benchmark::State& state)
{
    const char* megabytes = std::getenv("KESTROVA_BENCH_LARGE_HISTORY_MB");
    if (!megabytes) {
        state.SkipWithError("KESTROVA_BENCH_LARGE_HISTORY_MB is not set");
        return;
    }
    const char* folder = std::getenv("KESTROVA_BENCH_DIR");
    TempDir dir;
    const std::filesystem::path file = (folder ? std::filesystem::path(folder) : dir.path()) / "large-battery.sqlite";
    const QString path = QString::fromStdString(file.string());
    const EpochMs now = kMonday;
    {
        BatteryDatabase db;
        db.open(path, BatteryDatabase::Mode::ReadWrite);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grow"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // A span a second over the last year, until the file has its size.
        const long long rows = std::atoll(megabytes) * 1024 * 1024 / 40;
        q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT OR REPLACE INTO spans SELECT %2 - i * 1000, %2 - i * 1000 + 500, 50 + i % 50, 0, 1 FROM n")
                   .arg(rows)
                   .arg(now));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grow"));
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SqliteBatteryHistory history(path, {}, [at = now] { return at; });
        double slowestCall = 0;
        for (int i = 0; i < 100; ++i) {
            const auto before = std::chrono::steady_clock::now();
            history.putSpan({now + i, now + i, 40, false, HistoryLink::Receiver24});
            benchmark::DoNotOptimize(history.recordsSince(now - kMsPerDay));
            slowestCall = std::max(slowestCall, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        }
        history.flush();
        state.counters["ready_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["slowest_call_meanwhile_ms"] = slowestCall;
        state.counters["spans_in_memory"] = static_cast<double>(history.recordsSince(0).spans.size());
    }
    state.counters["file_mb_after"] = static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024);
    std::filesystem::remove(file);
}
BENCHMARK(BM_BatteryLargeFileOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrova::test

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
