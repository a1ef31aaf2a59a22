// The battery plot drawn offscreen from a fixed history: the line where there is data, nothing
// across a gap, the charging time shaded.

#include <gtest/gtest.h>

#include <QImage>

#include "battery/battery_plot.h"
#include "support/battery_rig.h"
#include "ui/battery_plot_widget.h"

namespace kestrova::test {
namespace {

TEST(BatteryPlotWidget, DrawsTheLineLeavesGapsOpenAndShadesCharging)
{
    BatteryRig rig;
    rig.see();
    rig.use(4 * 60, 6); // 100 -> 76
    const EpochMs gapFrom = rig.clock.wall;
    rig.disconnect(4 * 60);
    const EpochMs gapTo = rig.clock.wall;
    rig.use(2 * 60, 6);
    const EpochMs chargeFrom = rig.clock.wall;
    rig.chargeFully(3 * 60);
    const EpochMs chargeTo = rig.clock.wall;
    rig.use(3 * 60, 6);

    ui::BatteryPlotWidget widget;
    widget.resize(720, 300);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    widget.setPalette(palette);
    widget.setPlot(buildBatteryPlot(rig.records(), rig.clock.wall, PlotRange::Day, 0));
    const QImage image = widget.grab().toImage();

    const auto columnHasLine = [&](EpochMs time) {
        const int x = widget.xOf(time);
        for (int y = widget.dataArea().top(); y <= widget.dataArea().bottom(); ++y)
            if (image.pixelColor(x, y) == QColor(0, 0, 255))
                return true;
        return false;
    };
    EXPECT_TRUE(columnHasLine(gapFrom - kMsPerHour));
    EXPECT_FALSE(columnHasLine((gapFrom + gapTo) / 2)) << "no line across the time without data";
    EXPECT_TRUE(columnHasLine(gapTo + kMsPerHour));
    EXPECT_FALSE(columnHasLine((chargeFrom + chargeTo) / 2));
    // Three hours into the first use the level is 82 %, drawn at its height.
    const int x = widget.xOf(kMonday + 3 * kMsPerHour + 5 * kMsPerMinute);
    const int y = widget.yOf(82);
    EXPECT_TRUE(image.pixelColor(x, y) == QColor(0, 0, 255) || image.pixelColor(x, y - 1) == QColor(0, 0, 255));
    EXPECT_NE(image.pixelColor(x, widget.yOf(70)), QColor(0, 0, 255));

    const QColor inCharge = image.pixelColor(widget.xOf((chargeFrom + chargeTo) / 2), widget.yOf(50));
    // Off the grid: the ticks are every three hours from midnight, the level lines every 25 %.
    const QColor inGap = image.pixelColor(widget.xOf((gapFrom + gapTo) / 2 + 20 * kMsPerMinute), widget.yOf(50) + 3);
    EXPECT_EQ(inGap, QColor(255, 255, 255));
    EXPECT_NE(inCharge, QColor(255, 255, 255));
    EXPECT_GT(inCharge.blue(), inCharge.red()) << "shaded in the line's colour";
}

} // namespace
} // namespace kestrova::test
