/*
 * Draws a ring that either spins a quarter arc or fills clockwise from the top. One integer picks
 * the mode: setValue stores a negative number as -1 and cuts larger ones to 100. Setting the
 * value, showing and hiding all go through updateAnimation, which alone starts and stops the
 * timer, and each tick turns the angle.
 */
#include "ui/progress_ring_widget.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace kestrova::ui {

namespace {
constexpr int kFrameMs = 40;
constexpr int kDegreesPerFrame = 12;
constexpr int kSixteenths = 16; // QPainter angles are in 1/16 degree
} // namespace

ProgressRingWidget::ProgressRingWidget(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Progress"));
}

void ProgressRingWidget::setValue(int value)
{
    value_ = value < 0 ? -1 : std::min(value, 100);
    updateAnimation();
    update();
}

void ProgressRingWidget::updateAnimation()
{
    // A running timer is left alone, as a restart would put off the next frame.
    if (isVisible() && value_ < 0) {
        if (!animation_.isActive())
            animation_.start(kFrameMs, this);
    } else {
        animation_.stop();
    }
}

void ProgressRingWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateAnimation();
}

void ProgressRingWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateAnimation();
}

void ProgressRingWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != animation_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    angle_ = (angle_ + kDegreesPerFrame) % 360;
    update();
}

void ProgressRingWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    const int pen = std::max(2, side / 10);
    // The stroke is centred on this rectangle, so the inset keeps it inside the widget: side 32
    // gives pen 3 and a ring 26 wide.
    const QRectF ring((width() - side) / 2.0 + pen, (height() - side) / 2.0 + pen, side - 2.0 * pen,
                      side - 2.0 * pen);
    QColor track = palette().color(QPalette::Mid);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(ring);
    painter.setPen(QPen(palette().color(QPalette::Highlight), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles anticlockwise from three o'clock, hence the minus signs: 25 starts at the
    // top and spans -1440 sixteenths, a quarter turn clockwise.
    if (value_ < 0)
        painter.drawArc(ring, -angle_ * kSixteenths, 90 * kSixteenths);
    else
        painter.drawArc(ring, 90 * kSixteenths, -value_ * 360 * kSixteenths / 100);
}

} // namespace kestrova::ui
