#include "ui/window_edges.h"

#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace kestrova::ui {

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    return edges & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

// The geometry of a window resized by moving the given edges by delta, within its size limits.
QRect resized(QRect start, Qt::Edges edges, QPoint delta, QSize least, QSize most)
{
    QRect r = start;
    const auto bound = [](int size, int low, int high) { return std::clamp(size, low, std::max(low, high)); };
    if (edges & Qt::LeftEdge)
        r.setLeft(r.right() + 1 - bound(start.width() - delta.x(), least.width(), most.width()));
    if (edges & Qt::RightEdge)
        r.setWidth(bound(start.width() + delta.x(), least.width(), most.width()));
    if (edges & Qt::TopEdge)
        r.setTop(r.bottom() + 1 - bound(start.height() - delta.y(), least.height(), most.height()));
    if (edges & Qt::BottomEdge)
        r.setHeight(bound(start.height() + delta.y(), least.height(), most.height()));
    return r;
}

// One side of the window; near its ends it takes the corner's two edges.
class EdgeStrip final : public QWidget {
public:
    EdgeStrip(QWidget& window, Qt::Edge side) : QWidget(&window), side_(side)
    {
        setObjectName(QStringLiteral("window_edge"));
        setMouseTracking(true);
        setAttribute(Qt::WA_NoSystemBackground);
        setCursor(cursorFor(side));
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const Qt::Edges edges = edgesAt(event->position().toPoint());
        setCursor(cursorFor(edges));
        if (!(event->buttons() & Qt::LeftButton) || !following_)
            return;
        QWidget* w = window();
        w->setGeometry(resized(startGeometry_, followed_, event->globalPosition().toPoint() - startPointer_,
                               w->minimumSize(), w->maximumSize()));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const Qt::Edges edges = edgesAt(event->position().toPoint());
        event->accept();
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemResize(edges))
            return;
        following_ = true;
        followed_ = edges;
        startPointer_ = event->globalPosition().toPoint();
        startGeometry_ = window()->geometry();
    }

    void mouseReleaseEvent(QMouseEvent*) override { following_ = false; }

private:
    Qt::Edges edgesAt(QPoint at) const
    {
        Qt::Edges edges = side_;
        const bool across = side_ == Qt::TopEdge || side_ == Qt::BottomEdge;
        const int along = across ? at.x() : at.y();
        const int length = across ? width() : height();
        if (along < WindowEdges::kCornerLength)
            edges |= across ? Qt::LeftEdge : Qt::TopEdge;
        else if (along >= length - WindowEdges::kCornerLength)
            edges |= across ? Qt::RightEdge : Qt::BottomEdge;
        return edges;
    }

    Qt::Edge side_;
    bool following_ = false;
    Qt::Edges followed_;
    QPoint startPointer_;
    QRect startGeometry_;
};

} // namespace

void toggleMaximized(QWidget& window)
{
    if (window.isMaximized())
        window.showNormal();
    else
        window.showMaximized();
}

WindowEdges::WindowEdges(QWidget& window) : window_(window)
{
    const Qt::Edge sides[] = {Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge};
    for (std::size_t i = 0; i < strips_.size(); ++i)
        strips_[i] = std::make_unique<EdgeStrip>(window, sides[i]).release(); // the window owns its children
    update();
}

void WindowEdges::update()
{
    const bool filling = window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const int w = window_.width();
    const int h = window_.height();
    const QRect places[] = {{0, 0, w, kThickness}, {0, h - kThickness, w, kThickness}, {0, 0, kThickness, h},
                            {w - kThickness, 0, kThickness, h}};
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        if (!strips_[i])
            continue;
        strips_[i]->setGeometry(places[i]);
        strips_[i]->setVisible(!filling);
        strips_[i]->raise();
    }
}

} // namespace kestrova::ui
