#pragma once
// For the start-up benchmark: when KESTROVA_REPORT_PAINTS is set, the program writes
// "kestrova: painted EPOCH_US" to stderr once the main window's first paint after each show has
// been flushed to the display server, so that a script can time a start, or a show from the
// tray, to the painted window rather than to the mapped one.

#include <QObject>
#include <QWidget>

#include <functional>

namespace kestrova {

class PaintReport final : public QObject {
public:
    // Whether the variable is set.
    static bool wanted();
    // Reports on the window window() gives at each event: the program builds its window when
    // it is wanted and builds it again after letting it go in the tray.
    explicit PaintReport(std::function<QWidget*()> window);
    ~PaintReport() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QWidget*()> window_;
    bool pending_ = true;
};

} // namespace kestrova
