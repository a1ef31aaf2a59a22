#include "shell/battery_window.h"

#include <QDateTime>

#include <array>

#include "battery/battery_texts.h"
#include "shell/battery_bindings.h"
#include "shell/ui_language.h"
#include "ui/battery_plot_widget.h"
#include "ui/qt_text.h"
#include "ui/resource_manager.h"

namespace kestrova {

namespace {

// The marks in the order of PlotMarkKind.
constexpr std::array<const char*, 4> kMarkKeys{"battery_mark_disconnected_text", "battery_mark_suspended_text",
                                               "battery_mark_clock_text", "battery_mark_level_rose_text"};

QLocale localeOf(int languageId)
{
    switch (languageId) {
    case kLanguageChinese:
        return QLocale(QLocale::Chinese, QLocale::China);
    case kLanguageTurkish:
        return QLocale(QLocale::Turkish, QLocale::Turkey);
    case kLanguageVietnamese:
        return QLocale(QLocale::Vietnamese, QLocale::Vietnam);
    default:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
}

} // namespace

CBatteryWnd::CBatteryWnd(ui::ResourceManager& resources, BatteryHistory& history, WallClock now)
    : WindowImplBase(resources), history_(history), now_(std::move(now)), locale_(localeOf(kLanguageEnglish))
{
}

void CBatteryWnd::initWindow()
{
    ui::PaintManager& pm = paintManager();
    levelNow_ = pm.find<ui::Label>("battery_now");
    timeLeft_ = pm.find<ui::Label>("battery_time_left");
    wear_ = pm.find<ui::Label>("battery_wear");
    plot_ = qobject_cast<ui::BatteryPlotWidget*>(pm.findControl("battery_plot").widget());
    if (plot_) {
        QObject::connect(plot_, &ui::BatteryPlotWidget::hovered, plot_, [this](qint64 time) { showHover(time); });
        plot_->setLabelLocale(locale_);
    }
    pm.find<ui::Option>(rangeOption(PlotRange::Day)).select(ui::Notify::No);
    refresh();
}

void CBatteryWnd::notify(const ui::Notification& n)
{
    const std::optional<BatteryWindowAction> action = batteryWindowAction(n.kind, n.sender);
    if (!action)
        return;
    switch (action->event) {
    case BatteryWindowEvent::Close: hide(); break;
    case BatteryWindowEvent::ShowRange: selectRange(action->range); break;
    }
}

bool CBatteryWnd::onCloseRequest()
{
    hide();
    return false;
}

void CBatteryWnd::setLanguage(int languageId)
{
    locale_ = localeOf(languageId);
    if (plot_)
        plot_->setLabelLocale(locale_);
    showTexts();
}

void CBatteryWnd::selectRange(PlotRange range)
{
    range_ = range;
    paintManager().find<ui::Option>(rangeOption(range)).select(ui::Notify::No);
    refresh();
}

void CBatteryWnd::refresh()
{
    const EpochMs now = now_();
    const BatteryRecords all = history_.recordsSince(0);
    estimate_ = estimateBattery(all, now);
    if (plot_) {
        const EpochMs offset = static_cast<EpochMs>(QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc()) * 1000;
        plot_->setPlot(buildBatteryPlot(all, now, range_, offset));
    }
    showTexts();
}

void CBatteryWnd::showTexts()
{
    ui::ResourceManager& texts = resources();
    if (estimate_.charging)
        levelNow_.setText(texts.getText("charging_text"));
    else if (estimate_.level)
        levelNow_.setText(texts.getText("battery_text") + QStringLiteral(": ") + locale_.toString(*estimate_.level)
                          + QStringLiteral(" %"));
    else
        levelNow_.setText(texts.getText("battery_no_data_text"));
    timeLeft_.setText(qt(timeLeftText(estimate_, texts)));
    wear_.setText(qt(wearText(estimate_, texts)));
    if (plot_) {
        std::array<QString, 4> marks;
        for (std::size_t k = 0; k < marks.size(); ++k)
            marks[k] = texts.getText(kMarkKeys[k]);
        plot_->setTexts(texts.getText("battery_no_data_text"), marks);
    }
}

void CBatteryWnd::showHover(EpochMs time)
{
    if (!plot_)
        return;
    const PlotReading reading = plotReadingAt(plot_->plot(), time);
    const QString when = locale_.toString(QDateTime::fromMSecsSinceEpoch(time), QLocale::ShortFormat);
    QString what;
    if (reading.charging)
        what = resources().getText("charging_text");
    else if (reading.level)
        what = locale_.toString(*reading.level) + QStringLiteral(" %");
    else
        what = resources().getText("battery_no_data_text");
    plot_->setHoverText(when + u'\n' + what);
}

} // namespace kestrova
