// The Battery view inside the program: opened from the page's battery box and the tray menu, fed
// by the virtual mouse's battery through the history, and its texts and time axis fitting in
// every language.

#include <QAbstractButton>
#include <QFontMetrics>

#include "../device_page/device_page_rig.h"
#include "battery/battery_plot.h"
#include "shell/battery_window.h"
#include "support/battery_rig.h"
#include "text_fit.h"
#include "ui/battery_plot_widget.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

class BatteryViewTest : public DevicePageFixture {
protected:
    BatteryViewTest() : DevicePageFixture({Link::Receiver24}) {}

    void SetUp() override
    {
        DevicePageFixture::SetUp();
        // An assertion that fails in the base SetUp ends just that function, so the failure is
        // checked here before backend and program are used.
        if (HasFatalFailure())
            return;
        // The receiver binds with the mouse's first battery report.
        backend->simulation()->clock().advance(2100ms);
        // Advancing the simulated clock does not wait for the report to reach the program;
        // qWaitFor runs the event loop until a level is known.
        ASSERT_TRUE(QTest::qWaitFor([this] { return program->mouseStatus().level.has_value(); }, 5000));
    }
    // Call this once the view has been opened: batteryView() is followed without a check for null.
    QString text(const char* label) const
    {
        return program->batteryView()->paintManager().findControl(label).widget()->property("text").toString();
    }
};

TEST_F(BatteryViewTest, TheBatteryBoxAndTheTrayMenuOpenTheViewOfWhatWasRecorded)
{
    ASSERT_EQ(sim("battery 40"), "ok");
    ASSERT_TRUE(QTest::qWaitFor([this] { return program->mouseStatus().level == 40; }, 5000));
    settle();
    const BatteryRecords records = batteryHistory.recordsSince(0);
    ASSERT_FALSE(records.spans.empty());
    // The last span holds what was reported last, here 40 % through the receiver; the first event
    // is the connection made during SetUp.
    EXPECT_EQ(records.spans.back().level, 40);
    EXPECT_EQ(records.spans.back().link, HistoryLink::Receiver24);
    EXPECT_EQ(records.events.front().kind, BatteryEventKind::Connected);
    EXPECT_TRUE(program->trayToolTip().endsWith(QStringLiteral("Battery: 40 %\nTime left: not enough data yet")))
        << program->trayToolTip().toStdString();

    send("ms_5_battery_history_btn", ControlEvent::Click);
    settle();
    ASSERT_NE(program->batteryView(), nullptr);
    EXPECT_TRUE(program->batteryView()->isVisible());
    EXPECT_EQ(text("battery_now"), QStringLiteral("Battery: 40 %"));
    EXPECT_EQ(text("battery_time_left"), QStringLiteral("Time left: not enough data yet"));
    EXPECT_EQ(text("battery_wear"), QStringLiteral("Wear: shown after two full charge cycles"));
    ASSERT_FALSE(program->batteryView()->plotWidget()->plot().lines.empty());
    // The last point of the last line is the newest level, so the plot has to end at the same 40 %
    // as the text.
    EXPECT_EQ(program->batteryView()->plotWidget()->plot().lines.back().back().level, 40);

    // Each range option shows its own range.
    const std::pair<const char*, PlotRange> ranges[] = {{"battery_range_week", PlotRange::Week},
                                                        {"battery_range_month", PlotRange::Month},
                                                        {"battery_range_day", PlotRange::Day}};
    for (const auto& [option, range] : ranges) {
        program->batteryView()->widget()->findChild<QAbstractButton*>(QLatin1String(option))->click();
        EXPECT_EQ(program->batteryView()->range(), range) << option;
    }

    // The view follows the mouse while it is open.
    ASSERT_EQ(sim("battery 38"), "ok");
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("battery_now") == QStringLiteral("Battery: 38 %"); }, 5000));

    // The view object stays after hiding, and the message of the tray menu's item has to show it
    // again. With the click above, this covers both ways to open it.
    program->batteryView()->hide();
    program->post(message::MenuChosen{"battery_history", "Battery history"});
    settle();
    EXPECT_TRUE(program->batteryView()->isVisible());
}

struct Language {
    int id;
    const char* name;
};
constexpr Language kLanguages[] = {{1, "Chinese"}, {2, "English"}, {3, "Turkish"}, {4, "Vietnamese"}};

// Runs once for each language, since the width of the texts depends on it.
class BatteryViewTextFitTest : public DevicePageFixture, public ::testing::WithParamInterface<Language> {};

TEST_P(BatteryViewTextFitTest, TheTextsAndTheTimeAxisFit)
{
    program->post(message::SetLanguage{GetParam().id});
    settle();
    // Two weeks of use and charges, so that every range has lines, ticks and marks. They end on
    // a midnight, where a tick falls on the plot's right edge, whatever the time of the run.
    BatteryRig rig;
    const EpochMs now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // now % kMsPerDay is the time since midnight UTC, so the clock starts at the midnight 14 days
    // before the last one. A run at 15:00 on day 20 starts it at 00:00 on day 6.
    rig.clock.wall = now - now % kMsPerDay - 14 * kMsPerDay;
    for (int day = 0; day < 14; ++day) {
        // In minutes the three steps make 480 + 900 + 60 = 1440, a full day, so 14 rounds bring
        // the clock to the last midnight.
        rig.use(8 * 60, 6);
        rig.sleep(15 * 60);
        rig.chargeFully(60);
    }
    // The view takes its time from the rig's clock, so its present is the end of the record and
    // not the time of the run. The rig is declared first because the view works on its history and
    // clock.
    CBatteryWnd view(resources, rig.history, [&] { return rig.clock.wall; });
    ASSERT_TRUE(view.create(window, ui::WindowStyle::Dialog).ok());
    view.setLanguage(GetParam().id);
    view.show();
    settle();
    const std::vector<std::string> cut = textsThatDoNotFit(*view.widget());
    EXPECT_TRUE(cut.empty()) << GetParam().name << ":\n" << (cut.empty() ? "" : cut.front());

    ui::BatteryPlotWidget& plot = *view.plotWidget();
    const QFontMetrics fm = plot.fontMetrics();
    for (const PlotRange range : {PlotRange::Day, PlotRange::Week, PlotRange::Month}) {
        view.selectRange(range);
        const std::vector<PlotTick>& ticks = plot.plot().ticks;
        // Without this, an axis with no ticks would pass the loop below unseen.
        ASSERT_GE(ticks.size(), 5u);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const QString label = plot.tickLabel(ticks[i]);
            ASSERT_FALSE(label.isEmpty());
            // A label is taken as centred on its tick, so half its width must fit on either side.
            // With a label 40 wide, a tick at x 19 fails, as 19 - 20 is below 0.
            const int half = fm.horizontalAdvance(label) / 2;
            const int x = plot.xOf(ticks[i].time);
            EXPECT_GE(x - half, 0) << label.toStdString();
            EXPECT_LE(x + half, plot.width()) << label.toStdString();
            if (i > 0) {
                const int room = x - plot.xOf(ticks[i - 1].time);
                // A label must be narrower than the distance to the tick before it by more than 6
                // pixels. At 40 wide it needs 47; with 46 the check 46 < 46 fails.
                EXPECT_LT(fm.horizontalAdvance(label) + 6, room)
                    << GetParam().name << ": \"" << label.toStdString() << "\" does not fit between its ticks";
            }
        }
    }
}

// These names become part of the test names, so they have to be distinct and made of plain letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Languages, BatteryViewTextFitTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& l) { return std::string(l.param.name); });

} // namespace
} // namespace kestrova::test
