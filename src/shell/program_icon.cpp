#include "shell/program_icon.h"

#include <QColor>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// A rounded tile with a mouse seen from above: body, the split between the two buttons, the
// wheel lit in the accent colour.
void paintIcon(QPainter& p, qreal s)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x23, 0x2b));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.22, s * 0.22);

    const QRectF body(s * 0.30, s * 0.14, s * 0.40, s * 0.72);
    p.setBrush(QColor(0xe4, 0xe7, 0xee));
    p.drawRoundedRect(body, body.width() / 2, body.width() / 2);

    QPen split(QColor(0x1f, 0x23, 0x2b));
    split.setWidthF(std::max(1.0, s * 0.035));
    p.setPen(split);
    const qreal mid = body.center().x();
    p.drawLine(QPointF(mid, body.top()), QPointF(mid, body.top() + body.height() * 0.36));
    p.drawLine(QPointF(body.left(), body.top() + body.height() * 0.36),
               QPointF(body.right(), body.top() + body.height() * 0.36));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3f, 0xb8, 0xa8));
    const qreal wheelWidth = body.width() * 0.18;
    p.drawRoundedRect(QRectF(mid - wheelWidth / 2, body.top() + body.height() * 0.10, wheelWidth, body.height() * 0.18),
                      wheelWidth / 2, wheelWidth / 2);
}

} // namespace

QPixmap programPixmap(int logicalSize, qreal devicePixelRatio)
{
    const int pixels = static_cast<int>(std::lround(logicalSize * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        paintIcon(painter, pixels);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

namespace {

// Draws each picture when it is asked for and keeps none: the tray icon lives as long as the
// program, and a set of pictures up to 256 pixels would stay with it all that time.
class ProgramIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(rect.width(), rect.height());
        painter->save();
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        paintIcon(*painter, side);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return programPixmap(std::min(size.width(), size.height()), 1.0);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : kIconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }
    QString key() const override { return QStringLiteral("kestrova-program"); }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
};

} // namespace

QIcon programIcon() { return QIcon(new ProgramIconEngine); }

} // namespace kestrova
