// Work kept out of a window's first frame runs after that frame, once, and never for a window
// that is gone.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <memory>

#include "ui/first_paint.h"

namespace kestrova::ui::test {
namespace {

class CountingWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(FirstPaint, TheTaskRunsOnceAfterTheFirstPaintAndNotBefore)
{
    CountingWidget widget;
    widget.resize(120, 80);
    int runs = 0;
    int paintsSeen = -1;
    afterFirstPaint(widget, [&] {
        ++runs;
        paintsSeen = widget.paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "a widget not yet shown";

    widget.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_GE(paintsSeen, 1);
    widget.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.paints > paintsSeen; }, 5000));
    EXPECT_EQ(runs, 1);
}

TEST(FirstPaint, AWidgetNeverPaintedGetsTheTaskAtTheLatestTimeAndAGoneOneNever)
{
    CountingWidget hidden;
    int hiddenRuns = 0;
    afterFirstPaint(hidden, [&] { ++hiddenRuns; }, 0);

    auto gone = std::make_unique<CountingWidget>();
    int goneRuns = 0;
    afterFirstPaint(*gone, [&] { ++goneRuns; }, 0);
    gone.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return hiddenRuns > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(hiddenRuns, 1);
    EXPECT_EQ(hidden.paints, 0);
    EXPECT_EQ(goneRuns, 0);
}

} // namespace
} // namespace kestrova::ui::test
