/*
 * Paints a hue by saturation field with a brightness strip under it and turns mouse and key input
 * into a colour. Mouse events go through pick() and arrow or page keys through step(); both change
 * hue_, saturation_ and value_, then compose() rebuilds color_ before a signal goes out.
 * setSelectedColor() goes the other way and splits a given colour into the three parts. The
 * field's image is cached, as it depends on the widget's size alone.
 */
#include "ui/color_palette_widget.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kestrova::ui {

namespace {

constexpr int kStripHeight = 14;
constexpr int kGap = 6;
constexpr int kHueSteps = 360;
constexpr int kMaxChannel = 255;

int clampTo(int value, int low, int high) { return std::clamp(value, low, high); }

// Maps a coordinate inside [0, extent) onto [0, range] (the far edge reaches range).
int scaled(int coordinate, int extent, int range)
{
    // An extent of 1 would divide by zero below, and one of 0 would give clamp a high bound under
    // its low one.
    if (extent <= 1)
        return 0;
    // The clamp lets a drag run past the edges. For extent 220 and range 359, coordinate 110 gives
    // 110 * 359 / 219 = 180, and 219 or more gives 359.
    return clampTo(coordinate, 0, extent - 1) * range / (extent - 1);
}

} // namespace

ColorPaletteWidget::ColorPaletteWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Colour palette"));
    setCursor(Qt::CrossCursor);
}

void ColorPaletteWidget::setSelectedColor(const QColor& color)
{
    color_ = color.toRgb();
    color_.setAlpha(kMaxChannel);
    int hue = 0;
    int saturation = 0;
    int value = 0;
    color_.getHsv(&hue, &saturation, &value);
    if (hue >= 0) // grey has no hue; keep the field where it was
        hue_ = hue;
    // color_ is not rebuilt from these parts, because the integer round trip through HSV can shift
    // a channel.
    saturation_ = saturation;
    value_ = value;
    update();
}

QSize ColorPaletteWidget::sizeHint() const { return {220, 140}; }

QSize ColorPaletteWidget::minimumSizeHint() const { return {60, 40}; }

QRect ColorPaletteWidget::fieldRect() const
{
    // At height 140 the field takes rows 0 to 119, the gap 120 to 125 and the strip 126 to 139. A
    // widget too low for all three still gets a field one row high.
    return {0, 0, width(), std::max(1, height() - kStripHeight - kGap)};
}

QRect ColorPaletteWidget::stripRect() const
{
    return {0, height() - kStripHeight, width(), kStripHeight};
}

void ColorPaletteWidget::resizeEvent(QResizeEvent* event)
{
    field_ = QImage();
    QWidget::resizeEvent(event);
}

void ColorPaletteWidget::paintEvent(QPaintEvent*)
{
    const QRect field = fieldRect();
    // The image is painted pixel by pixel, so it is made anew only for another size; a null image
    // counts as 0 by 0.
    if (field_.size() != field.size()) {
        field_ = QImage(field.size(), QImage::Format_RGB32);
        for (int y = 0; y < field.height(); ++y) {
            // The top row has saturation 255 and the bottom row 0, the same direction pick() and
            // the marker use.
            const int saturation = kMaxChannel - scaled(y, field.height(), kMaxChannel);
            for (int x = 0; x < field.width(); ++x)
                field_.setPixel(x, y, QColor::fromHsv(scaled(x, field.width(), kHueSteps - 1), saturation,
                                                      kMaxChannel).rgb());
        }
    }
    QPainter painter(this);
    painter.drawImage(field.topLeft(), field_);
    // The field shows full brightness; dim it to the chosen brightness.
    painter.fillRect(field, QColor(0, 0, 0, kMaxChannel - value_));

    const QRect strip = stripRect();
    QLinearGradient gradient(strip.topLeft(), strip.topRight());
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, QColor::fromHsv(hue_, saturation_, kMaxChannel));
    painter.fillRect(strip, gradient);

    painter.setRenderHint(QPainter::Antialiasing);
    // The inverse of scaled(): at width 220, hue 180 puts the marker at 180 * 219 / 359 = 109.
    const QPoint marker(field.left() + hue_ * (field.width() - 1) / (kHueSteps - 1),
                        field.top() + (kMaxChannel - saturation_) * (field.height() - 1) / kMaxChannel);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(marker, 5, 5);
    const int stripX = strip.left() + value_ * (strip.width() - 1) / kMaxChannel;
    painter.drawRect(QRect(stripX - 2, strip.top(), 4, strip.height() - 1));
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ColorPaletteWidget::compose()
{
    color_ = QColor::fromHsv(hue_, saturation_, value_);
    update();
}

void ColorPaletteWidget::pick(QPoint position)
{
    // The part chosen at the press decides, not the position now, so a drag that starts on the
    // strip goes on changing the brightness when it strays into the field.
    if (drag_ == Drag::Field) {
        const QRect field = fieldRect();
        hue_ = scaled(position.x() - field.left(), field.width(), kHueSteps - 1);
        saturation_ = kMaxChannel - scaled(position.y() - field.top(), field.height(), kMaxChannel);
    } else if (drag_ == Drag::Strip) {
        const QRect strip = stripRect();
        value_ = scaled(position.x() - strip.left(), strip.width(), kMaxChannel);
    } else {
        return;
    }
    compose();
    emit colorChanged(color_);
}

void ColorPaletteWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    // The gap is split between the two: at height 140, y 123 and below belongs to the strip, and
    // 120 to 122 to the field, where scaled() clamps to saturation 0.
    drag_ = position.y() >= stripRect().top() - kGap / 2 ? Drag::Strip : Drag::Field;
    pick(position);
}

void ColorPaletteWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_ != Drag::None && (event->buttons() & Qt::LeftButton))
        pick(event->position().toPoint());
}

void ColorPaletteWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || drag_ == Drag::None) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The release position is picked first, so colorChangedButtonUp carries the final colour.
    // drag_ must still be set here, since pick() does nothing for Drag::None.
    pick(event->position().toPoint());
    drag_ = Drag::None;
    emit colorChangedButtonUp(color_);
}

void ColorPaletteWidget::step(int hueStep, int saturationStep, int valueStep)
{
    // Hue wraps round: 358 + 10 gives 8, and the added 360 keeps 0 - 2 from going negative, giving
    // 358. Saturation and brightness stop at their ends instead.
    hue_ = (hue_ + hueStep + kHueSteps) % kHueSteps;
    saturation_ = clampTo(saturation_ + saturationStep, 0, kMaxChannel);
    value_ = clampTo(value_ + valueStep, 0, kMaxChannel);
    compose();
    // A key step is a whole pick in itself, so both signals go out, in the same order as for a
    // mouse pick.
    emit colorChanged(color_);
    emit colorChangedButtonUp(color_);
}

void ColorPaletteWidget::keyPressEvent(QKeyEvent* event)
{
    // The arrows move by 2, or 10 with Shift; the page keys change the brightness by four times
    // that, 8 or 40.
    const int stride = (event->modifiers() & Qt::ShiftModifier) ? 10 : 2;
    switch (event->key()) {
    case Qt::Key_Left: step(-stride, 0, 0); break;
    case Qt::Key_Right: step(stride, 0, 0); break;
    case Qt::Key_Up: step(0, stride, 0); break;
    case Qt::Key_Down: step(0, -stride, 0); break;
    case Qt::Key_PageUp: step(0, 0, stride * 4); break;
    case Qt::Key_PageDown: step(0, 0, -stride * 4); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

} // namespace kestrova::ui
