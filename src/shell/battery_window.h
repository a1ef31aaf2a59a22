#pragma once
// The Battery view: the level now, the time left and the wear, and the plot of the level over the
// last 24 hours, 7 days or 30 days, all from the battery history. Built when first shown from the
// page's battery box or the tray menu; closing it hides it, and hidden it goes when the main
// window is let go in the tray. The main window calls refresh() when the history has changed.

#include <QLocale>

#include <functional>

#include "battery/battery_estimate.h"
#include "battery/battery_plot.h"
#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

namespace ui {
class BatteryPlotWidget;
}

class CBatteryWnd final : public ui::WindowImplBase {
public:
    using WallClock = std::function<EpochMs()>;
    CBatteryWnd(ui::ResourceManager& resources, BatteryHistory& history, WallClock now);

    std::string_view windowClassName() const override { return "BatteryWnd"; }
    QString skinFile() const override { return QStringLiteral("battery.xml"); }

    // Reads the history again and redraws.
    void refresh();
    // The time axis in the language's own forms (the texts follow the loaded language file).
    void setLanguage(int languageId);

    PlotRange range() const { return range_; }
    void selectRange(PlotRange range);
    ui::BatteryPlotWidget* plotWidget() const { return plot_; }
    const BatteryEstimate& estimate() const { return estimate_; }

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;
    bool onCloseRequest() override;

private:
    void showTexts();
    void showHover(EpochMs time);

    BatteryHistory& history_;
    WallClock now_;
    PlotRange range_ = PlotRange::Day;
    QLocale locale_;
    BatteryEstimate estimate_;
    ui::Label levelNow_;
    ui::Label timeLeft_;
    ui::Label wear_;
    ui::BatteryPlotWidget* plot_ = nullptr;
};

} // namespace kestrova
