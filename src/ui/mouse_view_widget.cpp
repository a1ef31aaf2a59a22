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

constexpr QSizeF kDrawingSize{200, 320}; // the drawing's own units
constexpr int kRows = MouseViewWidget::kButtonCount / 2;
constexpr int kBadgeRadius = 10;
constexpr int kGap = 44; // between a column of callouts and the drawing: badge and line
constexpr int kMinCalloutWidth = 96;
constexpr int kMaxCalloutWidth = 220;
constexpr int kMinDrawingWidth = 100;

// Where each button sits on the drawing, and in which column and row its callout stands. The
// columns are ordered from the front of the mouse to the back, so no two lines cross.
struct CalloutPlace {
    int button;
    bool rightColumn;
    int row;
    QPointF anchor;
};

constexpr std::array<CalloutPlace, MouseViewWidget::kButtonCount> kPlaces{{
    {17, false, 0, {100, 42}},  {1, false, 1, {58, 70}},    {10, false, 2, {15, 94}},
    {5, false, 3, {13, 124}},   {11, false, 4, {70, 155}},  {4, false, 5, {13, 156}},
    {6, false, 6, {15, 184}},   {13, false, 7, {70, 201}},  {15, false, 8, {82, 245}},
    {3, true, 0, {100, 67}},    {2, true, 1, {142, 70}},    {18, true, 2, {100, 92}},
    {9, true, 3, {100, 116}},   {7, true, 4, {187, 123}},   {8, true, 5, {187, 153}},
    {12, true, 6, {130, 155}},  {14, true, 7, {130, 201}},  {16, true, 8, {118, 245}},
}};

const CalloutPlace& placeOf(int button)
{
    return *std::find_if(kPlaces.begin(), kPlaces.end(), [&](const CalloutPlace& p) { return p.button == button; });
}

const QColor kLine{0x3a, 0x40, 0x4c};
const QColor kAccent{0x3f, 0xb8, 0xa8};
const QColor kBadge{0x25, 0x29, 0x32};
const QColor kNumber{0x9a, 0xa3, 0xb2};

} // namespace

MouseViewWidget::MouseViewWidget(QString skinFolder, QWidget* parent)
    : QWidget(parent), skinFolder_(std::move(skinFolder)), renderer_(std::make_unique<QSvgRenderer>())
{
    for (int button = 1; button <= kButtonCount; ++button) {
        auto* callout = makeChildWidget<QPushButton>(this);
        callout->setObjectName(QStringLiteral("ms_5_btn_key_%1").arg(button));
        const bool clickable = button <= kClickableButtons;
        callout->setProperty("class", clickable ? "key-function" : "key-function fixed");
        callout->setProperty(skin_property::kAccessibleKey, "button_assignment_text");
        callout->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        callout->setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
        callout->installEventFilter(this);
        callouts_[button - 1] = callout;
    }
    setDrawing(QStringLiteral("MS/MS_5/mouse.svg"));
}

MouseViewWidget::~MouseViewWidget() = default;

void MouseViewWidget::setDrawing(const QString& path)
{
    drawing_ = path;
    const QString file = QDir::isAbsolutePath(path) ? path : QDir(skinFolder_).filePath(path);
    // A missing drawing leaves the callouts and their lines; the page still works.
    if (!renderer_->load(file))
        renderer_ = std::make_unique<QSvgRenderer>();
    picture_ = QPixmap();
    update();
}

bool MouseViewWidget::hasDrawing() const { return renderer_->isValid(); }

QPushButton* MouseViewWidget::callout(int button) const
{
    return button >= 1 && button <= kButtonCount ? callouts_[button - 1].data() : nullptr;
}

void MouseViewWidget::setOpenButton(int button)
{
    if (button < 0 || button > kButtonCount)
        button = 0;
    if (button == open_)
        return;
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

QSize MouseViewWidget::sizeHint() const { return {2 * 150 + 2 * kGap + 200, kRows * 38}; }

QSize MouseViewWidget::minimumSizeHint() const
{
    return {2 * kMinCalloutWidth + 2 * kGap + kMinDrawingWidth, kRows * 34};
}

QRectF MouseViewWidget::drawingRect() const
{
    const qreal roomWidth = width() - 2.0 * (kMinCalloutWidth + kGap);
    qreal h = height();
    qreal w = h * kDrawingSize.width() / kDrawingSize.height();
    if (w > roomWidth && roomWidth > 0) {
        w = roomWidth;
        h = w * kDrawingSize.height() / kDrawingSize.width();
    }
    return {(width() - w) / 2.0, (height() - h) / 2.0, w, h};
}

QPointF MouseViewWidget::anchorOnScreen(int button) const
{
    const QRectF area = drawingRect();
    const QPointF a = placeOf(button).anchor;
    return {area.left() + a.x() * area.width() / kDrawingSize.width(),
            area.top() + a.y() * area.height() / kDrawingSize.height()};
}

void MouseViewWidget::placeCallouts()
{
    const QRectF area = drawingRect();
    const int columnWidth = std::clamp(int(area.left()) - kGap, kMinCalloutWidth, kMaxCalloutWidth);
    int rowHeight = 0;
    for (const auto& c : callouts_)
        rowHeight = std::max(rowHeight, c->sizeHint().height());
    const int step = kRows > 1 ? std::max(rowHeight, (height() - rowHeight) / (kRows - 1)) : rowHeight;
    for (const CalloutPlace& place : kPlaces) {
        const int x = place.rightColumn ? width() - columnWidth : 0;
        callouts_[place.button - 1]->setGeometry(x, place.row * step, columnWidth, rowHeight);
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
        if (picture_.size() != pixels) {
            picture_ = QPixmap(pixels);
            picture_.setDevicePixelRatio(ratio);
            picture_.fill(Qt::transparent);
            QPainter render(&picture_);
            render.setRenderHint(QPainter::Antialiasing);
            renderer_->render(&render, QRectF(area.topLeft() - target.topLeft(), area.size()));
        }
        painter.drawPixmap(target.topLeft(), picture_);
    }

    QFont numberFont = font();
    numberFont.setPointSizeF(std::max(7.0, font().pointSizeF() - 1.5));
    painter.setFont(numberFont);
    for (const CalloutPlace& place : kPlaces) {
        const QRect button = callouts_[place.button - 1]->geometry();
        const bool lit = place.button == open_ || place.button == hovered_;
        const QColor colour = lit ? kAccent : kLine;
        const qreal y = button.center().y() + 0.5;
        const qreal side = place.rightColumn ? -1.0 : 1.0;
        const QPointF badge(place.rightColumn ? button.left() - 4 - kBadgeRadius : button.right() + 4 + kBadgeRadius, y);
        const QPointF elbow(place.rightColumn ? area.right() + 6 : area.left() - 6, y);
        const QPointF anchor = anchorOnScreen(place.button);

        QPainterPath line(badge + QPointF(side * kBadgeRadius, 0));
        line.lineTo(elbow);
        line.lineTo(anchor);
        painter.setPen(QPen(colour, lit ? 2.0 : 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.setBrush(colour);
        painter.drawEllipse(anchor, 3.0, 3.0);

        painter.setPen(QPen(colour, 1.2));
        painter.setBrush(lit ? kAccent.darker(220) : kBadge);
        painter.drawEllipse(badge, kBadgeRadius, kBadgeRadius);
        painter.setPen(lit ? QColor(Qt::white) : kNumber);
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
            return true;
        }
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        for (int button = 1; button <= kButtonCount; ++button)
            if (callouts_[button - 1] == watched)
                setHovered(event->type() == QEvent::Enter ? button : 0);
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
