/*
 * Draws battery history as step lines over a time axis, with charging periods shaded, events
 * marked by dashed lines and a legend below. The setters store what they are given and request a
 * repaint; paintEvent() then draws everything from those members. dataArea() supplies the plot
 * rectangle, and xOf() and yOf() map times and levels into it. Mouse movement goes the other way:
 * a pixel becomes a time and is emitted through hovered(), and the text to show beside the pointer
 * comes back through setHoverText().
 */
#include "ui/battery_plot_widget.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace kestrova::ui {

namespace {

constexpr int kAxisGap = 8;
constexpr int kRightMargin = 12;
constexpr int kTopMargin = 10;
constexpr int kLineWidth = 2;

QColor markColour(PlotMarkKind kind, const QPalette& palette)
{
    switch (kind) {
    case PlotMarkKind::Disconnected:
        return palette.color(QPalette::PlaceholderText);
    case PlotMarkKind::Suspended:
        return QColor(0x6a, 0x5a, 0xcd);
    case PlotMarkKind::ClockChanged:
        return QColor(0xd2, 0x8c, 0x1e);
    case PlotMarkKind::LevelRose:
        return QColor(0xc8, 0x3c, 0x3c);
    }
    // Reached only by a value outside the four kinds, which the legend's cast from an index could
    // produce if markNames_ grew.
    return palette.color(QPalette::Text);
}

// Adds a point to a step line in pixels. Over 30 days many steps fall into one column: a point
// that only lengthens the last stroke (same column or same row, same direction) replaces its end,
// so the line costs what the pixels need, not what the history holds.
void addPoint(QPolygon& points, QPoint next)
{
    const qsizetype n = points.size();
    // Dropping repeats also guarantees that neighbouring points differ, which the direction test
    // below relies on.
    if (n > 0 && points[n - 1] == next)
        return;
    if (n >= 2) {
        const QPoint a = points[n - 2];
        const QPoint b = points[n - 1];
        // After (5,10) and (5,20), the point (5,30) replaces the last one. The point (5,15) turns
        // back, so it is appended; replacing there would lose the stroke's reach to 20.
        const bool column = a.x() == b.x() && b.x() == next.x() && (b.y() - a.y() > 0) == (next.y() - b.y() > 0);
        const bool row = a.y() == b.y() && b.y() == next.y() && (b.x() - a.x() > 0) == (next.x() - b.x() > 0);
        if (column || row) {
            points[n - 1] = next;
            return;
        }
    }
    points.append(next);
}

} // namespace

BatteryPlotWidget::BatteryPlotWidget(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    // paintEvent() fills only the plot area, so Qt has to clear the margins beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BatteryPlotWidget::setPlot(BatteryPlot plot)
{
    plot_ = std::move(plot);
    update();
}

void BatteryPlotWidget::setLabelLocale(const QLocale& locale)
{
    locale_ = locale;
    update();
}

void BatteryPlotWidget::setTexts(const QString& noData, const std::array<QString, 4>& markNames)
{
    noData_ = noData;
    markNames_ = markNames;
    update();
}

void BatteryPlotWidget::setHoverText(const QString& text)
{
    hoverText_ = text;
    update();
}

QRect BatteryPlotWidget::dataArea() const
{
    // Every point drawn is mapped through the area: the text measured for it is measured once
    // for each size, font and language.
    const QString widest = locale_.toString(100) + QStringLiteral(" %");
    if (areaFor_ != size() || areaFont_ != font() || areaText_ != widest) {
        const QFontMetrics fm = fontMetrics();
        const int left = fm.horizontalAdvance(widest) + 2 * kAxisGap;
        // Room for two rows of text, the tick labels and the legend, with gaps around them.
        const int bottom = 2 * fm.height() + 3 * kAxisGap;
        area_ = rect().adjusted(left, kTopMargin, -kRightMargin, -bottom);
        areaFor_ = size();
        areaFont_ = font();
        areaText_ = widest;
    }
    return area_;
}

int BatteryPlotWidget::xOf(EpochMs time) const
{
    const QRect area = dataArea();
    // At least 1, so that an empty plot does not divide by zero.
    const EpochMs span = std::max<EpochMs>(1, plot_.to - plot_.from);
    // Multiplying before dividing keeps the fraction: 6 hours into a 24-hour span on a 600-pixel
    // area gives 600 / 4 = 150 pixels from the left.
    return area.left() + static_cast<int>((time - plot_.from) * area.width() / span);
}

int BatteryPlotWidget::yOf(int level) const
{
    const QRect area = dataArea();
    // Pixel rows grow downwards, hence the subtraction: level 25 in an area 200 high lies 50
    // pixels above the bottom.
    return area.bottom() - level * area.height() / 100;
}

QString BatteryPlotWidget::tickLabel(const PlotTick& tick) const
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(tick.time);
    if (!tick.midnight)
        return locale_.toString(at.time(), QStringLiteral("HH:mm"));
    // Day and month in the language's own order, without the year.
    QString format = locale_.dateFormat(QLocale::ShortFormat);
    // Removes the year together with the separators next to it: dd/MM/yyyy becomes dd/MM, and
    // yyyy-MM-dd becomes MM-dd.
    format.remove(QRegularExpression(QStringLiteral("[^dM]*y+[^dM]*")));
    return locale_.toString(at.date(), format.isEmpty() ? QStringLiteral("d/M") : format);
}

void BatteryPlotWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect area = dataArea();
    const QColor line = pal.color(QPalette::Highlight);
    QColor shade = line;
    shade.setAlpha(60);
    QColor grid = pal.color(QPalette::Text);
    grid.setAlpha(40);

    p.fillRect(area, pal.color(QPalette::Base));
    // Shading goes down before the grid and the lines so that they stay visible on top. The right
    // edge is at least one pixel past the left, so a very short charge still shows.
    for (const PlotInterval& c : plot_.charging)
        p.fillRect(QRect(QPoint(xOf(c.from), area.top()), QPoint(std::max(xOf(c.to), xOf(c.from) + 1), area.bottom())),
                   shade);

    p.setPen(QPen(grid, 1));
    const QFontMetrics fm = fontMetrics();
    for (int level = 0; level <= 100; level += 25) {
        const int y = yOf(level);
        p.drawLine(area.left(), y, area.right(), y);
    }
    for (const PlotTick& t : plot_.ticks) {
        const int x = xOf(t.time);
        p.drawLine(x, area.top(), x, area.bottom());
    }
    p.setPen(pal.color(QPalette::WindowText));
    for (int level = 0; level <= 100; level += 25) {
        const QString text = locale_.toString(level) + QStringLiteral(" %");
        p.drawText(QRect(0, yOf(level) - fm.height() / 2, area.left() - kAxisGap, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, text);
    }
    for (const PlotTick& t : plot_.ticks) {
        const QString text = tickLabel(t);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(xOf(t.time) - w / 2, area.bottom() + 4, w, fm.height()), Qt::AlignCenter, text);
    }

    for (const PlotMark& m : plot_.marks) {
        QPen pen(markColour(m.kind, pal), 1, Qt::DashLine);
        p.setPen(pen);
        const int x = xOf(m.time);
        p.drawLine(x, area.top(), x, area.bottom());
    }

    p.setPen(QPen(line, kLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (const PlotLine& steps : plot_.lines) {
        QPolygon points;
        // Two points for each step is the upper limit, as addPoint() merges many of them.
        points.reserve(static_cast<qsizetype>(2 * steps.size()));
        for (const PlotStep& s : steps) {
            const int y = yOf(s.level);
            // Each step adds its start and end at one level, and the polyline joins them to the
            // next step. Separate entries in lines are drawn separately, so the gaps between them
            // stay open.
            addPoint(points, QPoint(xOf(s.from), y));
            addPoint(points, QPoint(xOf(s.to), y));
        }
        p.drawPolyline(points);
    }

    // Marks alone do not count as data, so the text can appear together with them.
    if (plot_.lines.empty() && plot_.charging.empty() && !noData_.isEmpty()) {
        p.setPen(pal.color(QPalette::PlaceholderText));
        p.drawText(area, Qt::AlignCenter, noData_);
    }

    // The legend: one dashed stroke and name for each kind of mark.
    int x = area.left();
    const int y = area.bottom() + 2 * kAxisGap + fm.height();
    for (std::size_t k = 0; k < markNames_.size(); ++k) {
        if (markNames_[k].isEmpty())
            continue;
        // The index is taken as the kind, so markNames_ must follow the order of PlotMarkKind.
        p.setPen(QPen(markColour(static_cast<PlotMarkKind>(k), pal), 1, Qt::DashLine));
        p.drawLine(x, y + fm.height() / 2, x + 14, y + fm.height() / 2);
        p.setPen(pal.color(QPalette::WindowText));
        const int w = fm.horizontalAdvance(markNames_[k]);
        p.drawText(QRect(x + 18, y, w + 2, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, markNames_[k]);
        // Covers the 14-pixel stroke, a gap of 4, the name and 14 more before the next entry: a
        // name 60 wide moves x on by 92.
        x += 18 + w + 14;
    }

    // hoverX_ is -1 when nothing is hovered, and a resize can leave an old position outside the
    // area; both fail this test.
    if (hoverX_ >= area.left() && hoverX_ <= area.right() && !hoverText_.isEmpty()) {
        p.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawLine(hoverX_, area.top(), hoverX_, area.bottom());
        const QRect box = fm.boundingRect(QRect(0, 0, 400, 200), Qt::AlignLeft, hoverText_).adjusted(-6, -4, 6, 4);
        QRect placed = box.translated(hoverX_ + 8, area.top() + 6);
        // Near the right edge the box moves to the other side of the pointer.
        if (placed.right() > area.right())
            placed.moveRight(hoverX_ - 8);
        p.fillRect(placed, pal.color(QPalette::ToolTipBase));
        p.setPen(pal.color(QPalette::ToolTipText));
        // Takes the padding added to the box off again, so the text gets the size that was
        // measured.
        p.drawText(placed.adjusted(6, 4, -6, -4), Qt::AlignLeft, hoverText_);
    }
}

void BatteryPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QRect area = dataArea();
    const int x = static_cast<int>(event->position().x());
    // The margins have no time to report, so moving into them ends the hover just as leaving the
    // widget does.
    if (x < area.left() || x > area.right()) {
        leaveEvent(event);
        return;
    }
    // Stored before the signal, so a handler that calls setHoverText() at once has its text drawn
    // at the new position.
    hoverX_ = x;
    const EpochMs span = plot_.to - plot_.from;
    // The inverse of xOf(): 150 pixels into a 600-pixel area over 24 hours gives 6 hours after the
    // start.
    emit hovered(plot_.from + (x - area.left()) * span / std::max(1, area.width()));
    update();
}

void BatteryPlotWidget::leaveEvent(QEvent*)
{
    // Further moves within the margins stop here, so hoverEnded() is emitted once for each hover.
    if (hoverX_ < 0)
        return;
    hoverX_ = -1;
    hoverText_.clear();
    emit hoverEnded();
    update();
}

} // namespace kestrova::ui
