#pragma once
// The battery plot: the level over time as a step line with its gaps left open, charging times
// shaded, disconnections, sleeps and clock changes marked by dashed strokes, the time axis below
// and the percent axis on the left. It draws a BatteryPlot as it is given; what the hovered time
// shows is the owner's to say (hovered(), then setHoverText()). UI thread only.

#include <QFont>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <array>

#include "battery/battery_plot_data.h"

namespace kestrova::ui {

class BatteryPlotWidget : public QWidget {
    Q_OBJECT
public:
    explicit BatteryPlotWidget(QWidget* parent = nullptr);

    void setPlot(BatteryPlot plot);
    const BatteryPlot& plot() const { return plot_; }
    // The language of the time axis's labels.
    void setLabelLocale(const QLocale& locale);
    // Shown in the plot while nothing is drawn, and the names of the marks (for the legend).
    void setTexts(const QString& noData, const std::array<QString, 4>& markNames);
    // What the hovered time shows; empty: nothing.
    void setHoverText(const QString& text);

    QSize sizeHint() const override { return {640, 280}; }
    QSize minimumSizeHint() const override { return {420, 220}; }

    // The label of a tick of the time axis, and the area the data is drawn in.
    QString tickLabel(const PlotTick& tick) const;
    QRect dataArea() const;
    int xOf(EpochMs time) const;
    int yOf(int level) const;

signals:
    void hovered(qint64 time);
    void hoverEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    BatteryPlot plot_;
    QLocale locale_;
    QString noData_;
    std::array<QString, 4> markNames_;
    QString hoverText_;
    int hoverX_ = -1;
    mutable QRect area_;
    mutable QSize areaFor_;
    mutable QFont areaFont_;
    mutable QString areaText_;
};

} // namespace kestrova::ui
