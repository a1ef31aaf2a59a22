#include "shell/paint_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kestrova {

bool PaintReport::wanted() { return std::getenv("KESTROVA_REPORT_PAINTS") != nullptr; }

PaintReport::PaintReport(std::function<QWidget*()> window) : window_(std::move(window))
{
    QCoreApplication::instance()->installEventFilter(this);
}

// The run that owns the report may outlive the application, whose filters go with it.
PaintReport::~PaintReport()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool PaintReport::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Paint) || watched != window_())
        return false;
    if (event->type() == QEvent::Show) {
        pending_ = true;
    } else if (event->type() == QEvent::Paint && pending_) {
        pending_ = false;
        // The top-level window is painted first; its children and the flush to the server
        // follow in the same pass, so the time is taken when the event loop is back.
        QTimer::singleShot(0, this, [] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(stderr, "kestrova: painted %lld\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
            std::fflush(stderr);
        });
    }
    return false;
}

} // namespace kestrova
