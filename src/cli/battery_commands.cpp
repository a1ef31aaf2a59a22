// kestrova-ctl battery: what the program has recorded of the battery, read from its history file
// (read-only, safe beside the program's writer), and the estimate made from it. The mouse itself
// is not opened: the program records every status it shows, so while it runs the history is
// current; when it does not, the last record says when the mouse was last seen.

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <iostream>
#include <ostream>
#include <variant>

#include "battery/battery_estimate.h"
#include "battery/battery_texts.h"
#include "cli/commands.h"
#include "cli/output_tree.h"
#include "platform/program_folders.h"
#include "platform/sqlite/battery_database.h"

namespace kestrova::cli {

namespace {

// What the words after "battery" asked for. A non-empty error means the command stops before it
// looks for the history file, whatever the other fields hold.
struct BatteryArgs {
    bool history = false;
    bool json = false;
    bool csv = false;
    std::optional<EpochMs> since;
    std::string error;
};

// "2027-01-03" (local midnight) or "2027-01-03T14:05[:00]" (local), or with a zone ("...Z").
std::optional<EpochMs> parseDate(const std::string& text)
{
    const QString s = QString::fromStdString(text);
    QDateTime at = QDateTime::fromString(s, Qt::ISODate);
    if (!at.isValid()) {
        // Reached when the text does not parse as a date with a time. startOfDay gives the first
        // moment of the local day, which is later than 00:00 where a clock change skips midnight.
        const QDate day = QDate::fromString(s, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        at = day.startOfDay();
    }
    return at.toMSecsSinceEpoch();
}

// Collects the options in one pass and checks their combinations afterwards, so their order does
// not matter. Each problem overwrites error, so the last one found is the one reported.
BatteryArgs parseBatteryArgs(const Args& args)
{
    BatteryArgs b;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--history")
            b.history = true;
        else if (a == "--json")
            b.json = true;
        else if (a == "--csv")
            b.csv = true;
        else if (a == "--since" && i + 1 < args.size()) {
            // The increment consumes the date, so the loop does not read it as an option. A
            // --since that is the last word has no date and ends up in the unknown word branch.
            b.since = parseDate(args[++i]);
            if (!b.since)
                b.error = "--since takes a date such as 2027-01-03 or 2027-01-03T14:05";
        } else
            b.error = "unknown word '" + a + "'";
    }
    if (b.json && b.csv)
        b.error = "--json and --csv exclude each other";
    // A date that failed to parse leaves since empty, so its own message survives this check
    // unless --csv also lacks --history.
    if ((b.csv || b.since) && !b.history)
        b.error = "--csv and --since go with --history";
    return b;
}

// JSON and CSV carry UTC with milliseconds and a trailing Z, so they read the same in any time
// zone; the plain text uses local time to the second.
std::string utc(EpochMs t) { return QDateTime::fromMSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODateWithMs).toStdString(); }
std::string local(EpochMs t) { return QDateTime::fromMSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(); }

// Indexed by the enum's numeric value, so the names must stay in the order of HistoryLink, and
// those below in the order of BatteryEventKind. A missing name would leave a null pointer at the
// end of the array.
constexpr const char* kLinkNames[kHistoryLinkCount] = {"cable", "2.4g", "4k", "ble"};
constexpr const char* kEventNames[kBatteryEventKindCount] = {"connected",        "disconnected",   "suspended",
                                                             "resumed",          "charging-started", "charging-ended",
                                                             "clock-changed",    "level-rose"};

const char* linkName(HistoryLink link) { return kLinkNames[static_cast<int>(link)]; }
const char* eventName(BatteryEventKind kind) { return kEventNames[static_cast<int>(kind)]; }

// Same order of cases and same rounding as timeLeftText, but in fixed English, without a
// TextLookup: "about 9 to 12 hours".
std::string timeLeftWords(const BatteryEstimate& e)
{
    if (e.charging)
        return "charging";
    if (!e.timeLeft)
        return "not enough data yet";
    const RoundedRange r = roundedTimeLeft(*e.timeLeft);
    return "about " + std::to_string(r.low) + " to " + std::to_string(r.high) + (r.minutes ? " minutes" : " hours");
}

// The summary for --json. Every key is present in each answer, and a value that is not known is
// null, so a script need not test for missing keys.
OutputTree summaryTree(const BatteryRecords& records, const BatteryEstimate& e)
{
    OutputTree tree;
    // Taking the last span as the latest relies on the spans being ordered oldest first. The
    // pointer refers into records and is valid only as long as they are.
    const BatterySpan* last = records.spans.empty() ? nullptr : &records.spans.back();
    tree.add("level", e.level ? OutputTree(*e.level) : OutputTree(nullptr));
    tree.add("charging", e.charging);
    tree.add("link", last ? OutputTree(linkName(last->link)) : OutputTree(nullptr));
    tree.add("lastSeen", last ? OutputTree(utc(last->end)) : OutputTree(nullptr));
    OutputTree left;
    if (e.timeLeft) {
        // The unrounded estimate in whole minutes, fractions cut off: 9 h 20 min is 560 here,
        // where the text summary says 9 hours.
        left.add("shortestMinutes", static_cast<std::int64_t>(e.timeLeft->shortest / kMsPerMinute));
        left.add("longestMinutes", static_cast<std::int64_t>(e.timeLeft->longest / kMsPerMinute));
    }
    tree.add("timeLeft", e.timeLeft ? std::move(left) : OutputTree(nullptr));
    tree.add("useSinceChargeMinutes", static_cast<std::int64_t>(e.useSinceCharge / kMsPerMinute));
    tree.add("dropSinceCharge", e.dropSinceCharge);
    tree.add("fullCycles", e.fullCycles);
    tree.add("wearPercent", e.wear ? OutputTree(e.wear->percentShorter) : OutputTree(nullptr));
    return tree;
}

void printSummary(const BatteryRecords& records, const BatteryEstimate& e, std::ostream& out)
{
    const BatterySpan* last = records.spans.empty() ? nullptr : &records.spans.back();
    // Without a span there is no link or last seen time to print, so the summary ends here even if
    // events were recorded.
    if (!last) {
        out << "Battery: nothing recorded yet\n";
        return;
    }
    out << "Battery: " << (e.level ? std::to_string(*e.level) + " %" : std::string("unknown")) << "\n"
        << "Charging: " << (e.charging ? "yes" : "no") << "\n"
        << "Last seen: " << local(last->end) << " over " << linkName(last->link) << "\n"
        << "Time left: " << timeLeftWords(e) << "\n"
        << "Wear: "
        << (e.wear ? "lasts " + std::to_string(e.wear->percentShorter) + " % less than in its first recorded cycle"
                   : "shown after two full charge cycles (" + std::to_string(e.fullCycles) + " so far)")
        << "\n";
}

using Row = std::variant<BatterySpan, BatteryEvent>;

// Merges spans and events into one list for the CSV and text forms; a span is placed by its start,
// not its end.
std::vector<Row> inTimeOrder(const BatteryRecords& records)
{
    std::vector<Row> rows;
    for (const BatterySpan& s : records.spans)
        rows.emplace_back(s);
    for (const BatteryEvent& e : records.events)
        rows.emplace_back(e);
    const auto time = [](const Row& r) {
        return std::holds_alternative<BatterySpan>(r) ? std::get<BatterySpan>(r).start : std::get<BatteryEvent>(r).time;
    };
    // Spans were added first and the sort is stable, so a span that starts at the same millisecond
    // as an event is listed before it.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return time(a) < time(b); });
    return rows;
}

// Writes the records in one of three forms. JSON keeps spans and events as two separate lists,
// while CSV and plain text show them merged by time.
void printHistory(const BatteryRecords& records, const BatteryArgs& b, std::ostream& out)
{
    if (b.json) {
        OutputTree spans = OutputTree::list();
        for (const BatterySpan& s : records.spans) {
            OutputTree span;
            span.add("start", utc(s.start));
            span.add("end", utc(s.end));
            span.add("level", s.level ? OutputTree(*s.level) : OutputTree(nullptr));
            span.add("charging", s.charging);
            span.add("link", linkName(s.link));
            spans.push(std::move(span));
        }
        OutputTree events = OutputTree::list();
        for (const BatteryEvent& e : records.events) {
            OutputTree event;
            event.add("time", utc(e.time));
            event.add("kind", eventName(e.kind));
            events.push(std::move(event));
        }
        OutputTree tree;
        tree.add("spans", std::move(spans));
        tree.add("events", std::move(events));
        out << tree.json() << "\n";
        return;
    }
    // The header is written even when there are no records, so the output still names its columns.
    if (b.csv)
        out << "record,start,end,level,charging,link\n";
    for (const Row& row : inTimeOrder(records)) {
        if (const auto* s = std::get_if<BatterySpan>(&row)) {
            // An unknown level becomes an empty CSV field, which keeps it distinct from a recorded
            // 0.
            const std::string level = s->level ? std::to_string(*s->level) : "";
            if (b.csv)
                out << "span," << utc(s->start) << "," << utc(s->end) << "," << level << "," << (s->charging ? 1 : 0)
                    << "," << linkName(s->link) << "\n";
            else
                out << local(s->start) << "  " << local(s->end) << "  "
                    << (s->charging ? std::string("charging") : level + " %") << "  " << linkName(s->link) << "\n";
        } else {
            // In CSV an event puts its kind in the record column and its time in the start column.
            // The four commas after the time leave end, level, charging and link empty, so the row
            // has six fields like a span's.
            const BatteryEvent& e = std::get<BatteryEvent>(row);
            if (b.csv)
                out << eventName(e.kind) << "," << utc(e.time) << ",,,,\n";
            else
                out << local(e.time) << "  " << eventName(e.kind) << "\n";
        }
    }
}

} // namespace

// Checks the words, then that the file exists, then opens and reads it; each step returns its own
// message on failure. Only then is anything written to out, so a failed command leaves out empty.
int batteryCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    const BatteryArgs b = parseBatteryArgs(args);
    if (!b.error.empty()) {
        err << "kestrova-ctl: battery: " << b.error << "\n";
        return kExitUsage;
    }
    const QString path = QString::fromStdString(batteryHistoryFile().string());
    // Tested before opening so that a history never recorded gets its own exit code instead of the
    // general failure.
    if (!QFileInfo::exists(path)) {
        err << "kestrova-ctl: no battery history has been recorded (" << path.toStdString() << ")\n";
        return kExitNoHistory;
    }
    BatteryDatabase db;
    const DatabaseOpen opened = db.open(path, BatteryDatabase::Mode::ReadOnly);
    if (opened != DatabaseOpen::Ok) {
        // The database's own error text is added only when the file could not be opened; other
        // results get a fixed explanation.
        err << "kestrova-ctl: the battery history " << path.toStdString() << " cannot be read"
            << (opened == DatabaseOpen::CannotOpen ? ": " + db.lastError().toStdString() : std::string(" (not the program's, or damaged)"))
            << "\n";
        return kExitFailure;
    }
    const EpochMs now = QDateTime::currentMSecsSinceEpoch();
    // The summary reads from time 0, so the estimate is made from the whole history; only
    // --history can narrow the range with --since.
    const std::optional<BatteryRecords> records = db.readSince(b.history ? b.since.value_or(0) : 0);
    if (!records) {
        err << "kestrova-ctl: the battery history " << path.toStdString() << " cannot be read: " << db.lastError().toStdString()
            << "\n";
        return kExitFailure;
    }
    if (b.history) {
        printHistory(*records, b, out);
        return kExitOk;
    }
    // The estimate is made only for the summary; --history has already returned with the bare
    // records.
    const BatteryEstimate estimate = estimateBattery(*records, now);
    if (b.json)
        out << summaryTree(*records, estimate).json() << "\n";
    else
        printSummary(*records, estimate, out);
    return kExitOk;
}

} // namespace kestrova::cli
