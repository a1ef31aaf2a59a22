/*
 * Paints the drawing, the connecting lines and the numbered badges, while the callouts themselves
 * are real child buttons. The skin's properties may arrive in any order, so each setter that
 * affects the callouts runs the later steps again: setCallouts() fills places_, dressCallouts()
 * applies names and looks, and placeCallouts() sets the geometry. drawingRect() is the common base
 * of placement and painting, which keeps lines and buttons aligned. open_ and hovered_ hold button
 * numbers, 0 for none, and decide what is painted in the accent colour.
 */
#include "ui/mouse_view_widget.h"

#include <QDir>
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QSvgRenderer>
#include <QToolTip>

#include <algorithm>

#include "ui/skin_loader.h"
#include "ui/skin_properties.h"

namespace kestrova::ui {

namespace {

constexpr int kBadgeRadius = 10;
constexpr int kGap = 44; // between a column of callouts and the drawing: badge and line
constexpr int kMinCalloutWidth = 96;
constexpr int kMaxCalloutWidth = 220;
constexpr int kMinDrawingWidth = 100;

} // namespace

MouseViewWidget::MouseViewWidget(QString skinFolder, QWidget* parent)
    : QWidget(parent), skinFolder_(std::move(skinFolder)), renderer_(std::make_unique<QSvgRenderer>())
{
    // Until the style sheet gives its own, the colours come from the palette.
    line_ = palette().color(QPalette::Light);
    accent_ = palette().color(QPalette::Highlight);
    badge_ = palette().color(QPalette::Button);
    number_ = palette().color(QPalette::PlaceholderText);
}

void MouseViewWidget::setDrawingSize(QSizeF size)
{
    // A size with a zero or negative side is ignored, because drawingRect() and anchorOnScreen()
    // divide by both sides.
    if (size.width() > 0 && size.height() > 0)
        drawingSize_ = size;
    placeCallouts();
    update();
}

void MouseViewWidget::setCalloutName(const QString& prefix)
{
    calloutName_ = prefix;
    dressCallouts();
}

void MouseViewWidget::setClickable(int count)
{
    clickable_ = count;
    dressCallouts();
}

void MouseViewWidget::setCallouts(const QString& text)
{
    calloutsText_ = text;
    // deleteLater() keeps the old buttons alive until the event loop runs, so they are hidden and
    // lose their names first; a search by name could otherwise still find them.
    for (Place& place : places_) {
        if (place.callout) {
            place.callout->hide();
            place.callout->setObjectName(QString());
            place.callout->deleteLater();
        }
    }
    places_.clear();
    for (const QString& item : text.split(u';', Qt::SkipEmptyParts)) {
        // "3 R 2 410,120" gives button 3, right column, row 2 and anchor (410, 120). value()
        // returns an empty string for a missing part, so a short item fails the number checks
        // instead of reading past the list. A blank after the comma makes five parts, and the item
        // is left out.
        const QStringList parts = item.simplified().split(u' ');
        const QStringList at = parts.value(3).split(u',');
        Place place;
        bool button = false, row = false, x = false, y = false;
        place.button = parts.value(0).toInt(&button);
        place.rightColumn = parts.value(1) == QLatin1String("R");
        place.row = parts.value(2).toInt(&row);
        place.anchor = {at.value(0).toDouble(&x), at.value(1).toDouble(&y)};
        const bool column = parts.value(1) == QLatin1String("L") || place.rightColumn;
        // The callout() test refuses a number already placed, so the first of two items for one
        // button wins. Numbers below 1 are refused because 0 stands for no button.
        if (parts.size() != 4 || !button || !column || !row || !x || !y || place.button < 1 || callout(place.button))
            continue; // an item the widget cannot place is left out
        auto* c = makeChildWidget<QPushButton>(this);
        c->setProperty(skin_property::kAccessibleKey, "button_assignment_text");
        // Hover and tool tips of the callouts are handled in eventFilter().
        c->installEventFilter(this);
        place.callout = c;
        places_.push_back(place);
    }
    dressCallouts();
}

// Names and the clickable ones' looks follow whichever of the properties came last.
void MouseViewWidget::dressCallouts()
{
    for (const Place& place : places_) {
        QPushButton* c = place.callout;
        if (!c)
            continue;
        c->setObjectName(calloutName_ + QString::number(place.button));
        // The number the badge beside it shows, for those who do not see the drawing.
        c->setAccessibleDescription(QString::number(place.button));
        // With clickable_ at 4, buttons 1 to 4 get the hand cursor and keyboard focus, and button
        // 5 gets the "fixed" look and neither of them.
        const bool clickable = place.button <= clickable_;
        c->setProperty("class", clickable ? "key-function" : "key-function fixed");
        c->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        c->setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
        // Qt does not re-evaluate style sheet rules when a property changes; unpolish and polish
        // make the new class take effect.
        c->style()->unpolish(c);
        c->style()->polish(c);
    }
    placeCallouts();
    update();
}

MouseViewWidget::~MouseViewWidget() = default;

void MouseViewWidget::setDrawing(const QString& path)
{
    drawing_ = path;
    const QString file = QDir::isAbsolutePath(path) ? path : QDir(skinFolder_).filePath(path);
    // A missing drawing leaves the callouts and their lines; the page still works.
    if (!renderer_->load(file))
        renderer_ = std::make_unique<QSvgRenderer>();
    // paintEvent() renders again only when the pixel size changes, so a new drawing of the same
    // size needs the old picture dropped.
    picture_ = QPixmap();
    update();
}

bool MouseViewWidget::hasDrawing() const { return renderer_->isValid(); }

QPushButton* MouseViewWidget::callout(int button) const
{
    for (const Place& place : places_)
        if (place.button == button)
            return place.callout.data();
    return nullptr;
}

// Counts up to the highest row used, not the callouts: rows 0, 1 and 4 give 5, and no callouts
// give 0.
int MouseViewWidget::rows() const
{
    int rows = 0;
    for (const Place& place : places_)
        rows = std::max(rows, place.row + 1);
    return rows;
}

void MouseViewWidget::setOpenButton(int button)
{
    if (!callout(button))
        button = 0;
    if (button == open_)
        return;
    // Both the old and the new callout are restyled: going from 2 to 5 sets "open" to false on 2
    // and true on 5. For 0 callout() finds nothing, so that side is skipped.
    for (int b : {open_, button}) {
        if (QPushButton* c = callout(b)) {
            c->setProperty("open", b == button);
            c->style()->unpolish(c);
            c->style()->polish(c);
        }
    }
    open_ = button;
    update();
}

// Two columns of 150, two gaps of 44 and a drawing of 200 make 588 pixels; nine rows make 342.
QSize MouseViewWidget::sizeHint() const { return {2 * 150 + 2 * kGap + 200, rows() * 38}; }

QSize MouseViewWidget::minimumSizeHint() const
{
    return {2 * kMinCalloutWidth + 2 * kGap + kMinDrawingWidth, rows() * 34};
}

// Fits the drawing to the full height, then to the width left between the narrowest columns,
// keeping its proportions and centring it. A 600 by 400 widget leaves 600 - 2 * 140 = 320, so a
// 400 by 400 drawing shrinks to 320 by 320 at (140, 40). With no room left the width limit is not
// applied, since it would give an empty or negative size.
QRectF MouseViewWidget::drawingRect() const
{
    const qreal roomWidth = width() - 2.0 * (kMinCalloutWidth + kGap);
    qreal h = height();
    qreal w = h * drawingSize_.width() / drawingSize_.height();
    if (w > roomWidth && roomWidth > 0) {
        w = roomWidth;
        h = w * drawingSize_.height() / drawingSize_.width();
    }
    return {(width() - w) / 2.0, (height() - h) / 2.0, w, h};
}

QPointF MouseViewWidget::anchorOnScreen(const Place& place) const
{
    const QRectF area = drawingRect();
    const QPointF a = place.anchor;
    return {area.left() + a.x() * area.width() / drawingSize_.width(),
            area.top() + a.y() * area.height() / drawingSize_.height()};
}

void MouseViewWidget::placeCallouts()
{
    const QRectF area = drawingRect();
    // The columns take the space beside the drawing within their limits: a left edge at 200 gives
    // 156, one at 300 gives 220 instead of 256.
    const int columnWidth = std::clamp(int(area.left()) - kGap, kMinCalloutWidth, kMaxCalloutWidth);
    int rowHeight = 0;
    for (const Place& place : places_)
        if (place.callout)
            rowHeight = std::max(rowHeight, place.callout->sizeHint().height());
    const int rowCount = rows();
    // Spreads the rows over the height: 400 high with five rows of 30 gives a step of 370 / 4 =
    // 92, the last row ending at 398. In a widget too low for them the step stays at the row
    // height, so rows run past the bottom rather than overlap. A single row avoids the division by
    // zero.
    const int step = rowCount > 1 ? std::max(rowHeight, (height() - rowHeight) / (rowCount - 1)) : rowHeight;
    for (const Place& place : places_) {
        const int x = place.rightColumn ? width() - columnWidth : 0;
        if (place.callout)
            place.callout->setGeometry(x, place.row * step, columnWidth, rowHeight);
    }
}

void MouseViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCallouts();
}

void MouseViewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = drawingRect();
    if (renderer_->isValid()) {
        const QRect target = area.toAlignedRect();
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = target.size() * ratio;
        // The size is in device pixels, so a change of screen scale that alters it also renders
        // again.
        if (picture_.size() != pixels) {
            picture_ = QPixmap(pixels);
            picture_.setDevicePixelRatio(ratio);
            picture_.fill(Qt::transparent);
            QPainter render(&picture_);
            render.setRenderHint(QPainter::Antialiasing);
            // target is area grown to whole pixels; the offset keeps the drawing at its fractional
            // position, where the anchors are computed.
            renderer_->render(&render, QRectF(area.topLeft() - target.topLeft(), area.size()));
        }
        painter.drawPixmap(target.topLeft(), picture_);
    }

    QFont numberFont = font();
    // The floor also covers a font sized in pixels, for which Qt reports a point size of -1.
    numberFont.setPointSizeF(std::max(7.0, font().pointSizeF() - 1.5));
    painter.setFont(numberFont);
    for (const Place& place : places_) {
        if (!place.callout)
            continue;
        const QRect button = place.callout->geometry();
        const bool lit = place.button == open_ || place.button == hovered_;
        const QColor colour = lit ? accent_ : line_;
        const qreal y = button.center().y() + 0.5;
        const qreal side = place.rightColumn ? -1.0 : 1.0;
        // With the drawing's left edge at 200 and a column of 156, a left button ends at 155, its
        // badge is centred at 169 with its rim at 179, and the line bends at 194. The right column
        // mirrors this.
        const QPointF badge(place.rightColumn ? button.left() - 4 - kBadgeRadius : button.right() + 4 + kBadgeRadius, y);
        const QPointF elbow(place.rightColumn ? area.right() + 6 : area.left() - 6, y);
        const QPointF anchor = anchorOnScreen(place);

        QPainterPath line(badge + QPointF(side * kBadgeRadius, 0));
        line.lineTo(elbow);
        line.lineTo(anchor);
        painter.setPen(QPen(colour, lit ? 2.0 : 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.setBrush(colour);
        painter.drawEllipse(anchor, 3.0, 3.0);

        painter.setPen(QPen(colour, 1.2));
        painter.setBrush(lit ? accent_.darker(220) : badge_);
        painter.drawEllipse(badge, kBadgeRadius, kBadgeRadius);
        painter.setPen(lit ? palette().color(QPalette::BrightText) : number_);
        painter.drawText(QRectF(badge.x() - kBadgeRadius, badge.y() - kBadgeRadius, 2 * kBadgeRadius, 2 * kBadgeRadius),
                         Qt::AlignCenter, QString::number(place.button));
    }
}

bool MouseViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A function's name longer than its callout is cut; the tool tip then shows all of it.
    if (event->type() == QEvent::ToolTip) {
        auto* callout = qobject_cast<QPushButton*>(watched);
        const auto* help = static_cast<QHelpEvent*>(event);
        if (callout && callout->fontMetrics().horizontalAdvance(callout->text()) > callout->contentsRect().width() - 16) {
            QToolTip::showText(help->globalPos(), callout->text(), callout);
            // Returning true stops the event here, so the button does not handle the tool tip
            // itself.
            return true;
        }
    }
    // Only noted here; the event goes on, so the button's own hover look still works.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (const Place& place : places_)
            if (place.callout == watched)
                setHovered(event->type() == QEvent::Enter ? place.button : 0);
    }
    return QWidget::eventFilter(watched, event);
}

void MouseViewWidget::setHovered(int button)
{
    if (button == hovered_)
        return;
    hovered_ = button;
    update();
}

} // namespace kestrova::ui
