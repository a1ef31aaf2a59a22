// kestrova-ctl battery reads the history the program writes: its output parsed back.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <sstream>

#include "platform/program_folders.h"
#include "platform/sqlite/sqlite_battery_history.h"
#include "support/battery_rig.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

// Writes a history in this process and runs the real program against it. XDG_STATE_HOME points
// into the temporary folder, so the writer here and the program meet at the same file and the
// user's own history is left alone.
class CtlBatteryTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_STATE_HOME", dir.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

    // A morning of use, a disconnection and a charge, as the program records it, ending now.
    void record()
    {
        // Set before the first look, so that the records carry real, recent times. The steps below
        // take six and a half of the ten hours, so everything recorded lies in the past for the
        // program, which runs on the machine's own clock.
        rig.clock.wall = QDateTime::currentMSecsSinceEpoch() - 10 * kMsPerHour;
        rig.see();
        rig.use(3 * 60, 6);
        rig.disconnect(60);
        rig.use(60, 6);
        rig.chargeFully(60);
        rig.use(30, 6);
        // The rig records in memory; its records are copied into the file that the program will
        // look for.
        SqliteBatteryHistory history(QString::fromStdString(batteryHistoryFile().string()), {},
                                     [] { return QDateTime::currentMSecsSinceEpoch(); });
        const BatteryRecords records = rig.records();
        for (const BatterySpan& s : records.spans)
            history.putSpan(s);
        for (const BatteryEvent& e : records.events)
            history.putEvent(e);
        // Another process reads the file next, so the writes must have reached it before this
        // returns.
        history.flush();
    }
    ProgramResult ctl(std::vector<std::string> args) { return runProgram(KESTROVA_CTL_PATH, args); }

    TempDir dir;
    BatteryRig rig;
};

// The text keeps its milliseconds, so times can be compared exactly with the recorded ones.
EpochMs msOf(const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODateWithMs).toMSecsSinceEpoch(); }

TEST_F(CtlBatteryTest, HistoryAsJsonIsWhatWasRecorded)
{
    record();
    const ProgramResult r = ctl({"battery", "--history", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    const BatteryRecords expected = rig.records();
    const QJsonArray spans = doc["spans"].toArray();
    ASSERT_EQ(spans.size(), static_cast<qsizetype>(expected.spans.size()));
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const QJsonObject s = spans[i].toObject();
        const BatterySpan& e = expected.spans[static_cast<std::size_t>(i)];
        EXPECT_EQ(msOf(s["start"]), e.start);
        EXPECT_EQ(msOf(s["end"]), e.end);
        EXPECT_EQ(s["charging"].toBool(), e.charging);
        // toInt would turn a null into 0, so the missing level of a charging span is told apart
        // first.
        EXPECT_EQ(s["level"].isNull() ? std::optional<int>() : std::optional(s["level"].toInt()), e.level);
        EXPECT_EQ(s["link"].toString(), QStringLiteral("2.4g"));
    }
    const QJsonArray events = doc["events"].toArray();
    ASSERT_EQ(events.size(), static_cast<qsizetype>(expected.events.size()));
    QStringList kinds;
    for (const QJsonValue& e : events)
        kinds << e.toObject()["kind"].toString();
    // The list ends with the charge because the recorder is never stopped, which would add another
    // disconnection.
    EXPECT_EQ(kinds, (QStringList{"connected", "disconnected", "connected", "charging-started", "charging-ended"}));

    // The last hour of the scenario holds half an hour of charging and half an hour of use, so
    // some spans must remain, but not all of them.
    const ProgramResult since = ctl({"battery", "--history", "--json", "--since",
                                     QDateTime::fromMSecsSinceEpoch(rig.clock.wall - kMsPerHour).toString(Qt::ISODate).toStdString()});
    ASSERT_EQ(since.exitCode, 0) << since.err;
    const QJsonObject recent = QJsonDocument::fromJson(QByteArray::fromStdString(since.out)).object();
    EXPECT_LT(recent["spans"].toArray().size(), spans.size());
    EXPECT_GT(recent["spans"].toArray().size(), 0);
    // The end is compared, not the start, since a span may begin before the limit and reach past
    // it. The second of slack is there because Qt::ISODate drops the milliseconds, which can move
    // the limit back by up to 999 ms.
    for (const QJsonValue& s : recent["spans"].toArray())
        EXPECT_GE(msOf(s.toObject()["end"]), rig.clock.wall - kMsPerHour - 1000);
}

TEST_F(CtlBatteryTest, CsvHasARowPerRecordAndTheSummaryTheEstimate)
{
    record();
    const ProgramResult csv = ctl({"battery", "--history", "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "record,start,end,level,charging,link");
    std::size_t rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        // Five commas make the six columns of the header, so a row for an event has to keep its
        // empty fields.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 5) << line;
    }
    EXPECT_EQ(rows, rig.records().spans.size() + rig.records().events.size());

    const ProgramResult summary = ctl({"battery", "--json"});
    ASSERT_EQ(summary.exitCode, 0) << summary.err;
    const QJsonObject s = QJsonDocument::fromJson(QByteArray::fromStdString(summary.out)).object();
    // Half an hour at 6 points an hour after the full charge: 100 - 3 = 97.
    EXPECT_EQ(s["level"].toInt(), 97);
    EXPECT_FALSE(s["charging"].toBool());
    EXPECT_EQ(s["link"].toString(), QStringLiteral("2.4g"));
    EXPECT_TRUE(s["timeLeft"].isNull()) << "half an hour since the charge is not enough";
}

TEST_F(CtlBatteryTest, NoHistoryAndWrongWordsHaveTheirExitCodes)
{
    // Nothing has been recorded yet, so there is no history to read.
    EXPECT_EQ(ctl({"battery"}).exitCode, 18);
    // With a history in place, the code 2 below can only come from the arguments: a format without
    // --history, two formats at once, a time that cannot be parsed and an unknown word.
    record();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"battery", "--csv"}, {"battery", "--history", "--json", "--csv"},
          {"battery", "--history", "--since", "yesterday"}, {"battery", "now"}})
        EXPECT_EQ(ctl(args).exitCode, 2) << args.back();
}

} // namespace
} // namespace kestrova::test
