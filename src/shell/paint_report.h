#pragma once
// For the start-up benchmark: when KESTROVA_REPORT_PAINTS is set, the program writes
// "kestrova: painted EPOCH_US" to stderr once the main window's first paint after each show has
// been flushed to the display server, so that a script can time a start, or a show from the
// tray, to the painted window rather than to the mapped one.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kestrova {

class PaintReport final : public QObject {
public:
    // Reports on window while the variable is set; does nothing otherwise.
    static bool wanted();
    explicit PaintReport(QWidget* window);
    // The window is replaced by a new one (a rebuild); the next paint of it is reported.
    void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool pending_ = true;
};

} // namespace kestrova
