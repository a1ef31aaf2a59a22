#include "ui/first_paint.h"

#include <QEvent>
#include <QTimer>

#include <memory>
#include <utility>

namespace kestrova::ui {

namespace {

// A child of the widget, so that it goes with it; it goes itself once the task has been handed on.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& widget, std::function<void()> task, int latestMs)
        : QObject(&widget), widget_(widget), task_(std::move(task))
    {
        widget.installEventFilter(this);
        QTimer::singleShot(latestMs, this, [this] { run(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The widget's children and the flush to the display follow its own paint in the same
        // pass, so the task waits until the event loop is back.
        if (watched == &widget_ && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run()
    {
        if (!task_)
            return;
        widget_.removeEventFilter(this);
        const std::function<void()> task = std::exchange(task_, nullptr);
        deleteLater();
        task();
    }

    QWidget& widget_;
    std::function<void()> task_;
};

} // namespace

void afterFirstPaint(QWidget& widget, std::function<void()> task, int latestMs)
{
    std::make_unique<FirstPaintWatch>(widget, std::move(task), latestMs).release(); // the widget owns it
}

} // namespace kestrova::ui
