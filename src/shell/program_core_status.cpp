// The device side's view of the mouse for the desktop: the tray tooltip, the notifications and
// the battery history follow the connections and the battery after every change the page shows.

#include "shell/program_core.h"

#include "battery/battery_estimate.h"
#include "battery/battery_recorder.h"
#include "battery/battery_texts.h"
#include "protocol/connection_mode.h"
#include "page/device_page_core.h"
#include "page/device_runtime.h"
#include "shell/alert_texts.h"
#include "shell/battery_clocks.h"
#include "shell/desktop_notifier.h"
#include "shell/program_face.h"
#include "service/apply_result_words.h"
#include "shell/settings_check_texts.h"
#include "ui/qt_text.h"
#include "ui/text_resources.h"

#include <QDateTime>

#include <cstdio>

namespace kestrova {

namespace {

// The look that extends the span of a status that does not change; under the gap after which the
// history counts the time as not seen.
constexpr int kBatteryHeartbeatMs = 5 * 60 * 1000;

// The link a battery status is recorded with: the first of the connections that are up.
std::optional<HistoryLink> historyLink(std::uint8_t connections)
{
    // The order of kLinks is the priority: with its first two links both up, the first is
    // recorded. With no bit set the status is recorded without a link.
    for (const Link link : kLinks)
        if (connections & connectionBit(link))
            return historyLinkOf(link);
    return std::nullopt;
}

} // namespace

DesktopMouseStatus ProgramCore::mouseStatus() const
{
    DesktopMouseStatus status;
    if (!runtime_)
        return status;
    const ConnectionMode& mode = runtime_->mode();
    for (const Link link : kLinks)
        if (mode.isUp(link))
            status.connections |= connectionBit(link);
    // With nothing connected the page's battery is not read, so an absent mouse has neither a
    // level nor a charging state.
    if (status.connections == 0)
        return status;
    const BatteryDisplay battery = runtime_->page().battery();
    status.charging = battery.label == PowerLabel::Charging;
    // Level and charging exclude each other: a label of Level with 60 gives level 60, not
    // charging, while Charging gives charging with an empty level. Under any other label the level
    // stays empty and charging false.
    if (battery.label == PowerLabel::Level)
        status.level = battery.level;
    return status;
}

void ProgramCore::updateDesktopStatus()
{
    if (shutDown_)
        return;
    const DesktopMouseStatus status = mouseStatus();
    // recordBattery() stands left of the && because it has to run without a face too. It also
    // comes before the tooltip, which uses the timeLeft_ it refreshes.
    if (recordBattery(status, false) && face_)
        face_->batteryRecorded();
    // The observer is called on each pass, changed or not. It also hears no level while the mouse
    // charges over Bluetooth, since the status then carries none.
    if (parts_.bluetoothBattery)
        parts_.bluetoothBattery((status.connections & connectionBit(Link::Bluetooth)) ? status.level : std::nullopt);
    // The line is built again from the stored time on each pass, so that it follows a change of
    // language.
    settingsVerified_ =
        verifiedAt_.isEmpty() ? QString() : qt(settingsVerifiedLine(verifiedAt_.toStdU16String(), resources()));
    if (face_)
        face_->showSettingsVerified(settingsVerified_);
    const QString tip = qt(kestrova::trayToolTip(status, resources(), settingsVerified_.toStdU16String(), timeLeft_));
    if (tip != trayToolTip_) {
        trayToolTip_ = tip;
        if (face_)
            face_->showToolTip(tip);
    }
    // The alerts are observed before the notification setting is tested, so batteryLow still
    // reaches the service when notifications are off or there is no notifier.
    const std::vector<Alert> alerts = alerts_.observe(status);
    if (serviceEvents_.changed)
        serviceEvents_.changed();
    if (serviceEvents_.batteryLow)
        for (const Alert& alert : alerts)
            if (alert.kind == AlertKind::BatteryLow || alert.kind == AlertKind::BatteryCritical)
                serviceEvents_.batteryLow(alert.level);
    if (!parts_.notifier || !settings().notifications)
        return;
    for (const Alert& alert : alerts) {
        const NotificationText text = alertText(alert, resources());
        parts_.notifier->show(qt(text.summary), qt(text.body), text.urgent);
    }
}

bool ProgramCore::recordBattery(const DesktopMouseStatus& status, bool heartbeat)
{
    BatteryHistory* history = parts_.batteryHistory;
    if (!history)
        return false;
    // Recorder and heartbeat are made together at the first status. The timer is also the context
    // of its own connection, so resetting it in shutdown() ends the callback's use of this object.
    if (!batteryRecorder_) {
        batteryRecorder_ = std::make_unique<BatteryRecorder>(*history);
        batteryHeartbeat_ = std::make_unique<QTimer>();
        QObject::connect(batteryHeartbeat_.get(), &QTimer::timeout, batteryHeartbeat_.get(), [this] {
            if (shutDown_)
                return;
            recordBattery(mouseStatus(), true);
            if (face_)
                face_->batteryRecorded();
        });
        batteryHeartbeat_->start(kBatteryHeartbeatMs);
    }
    const ClockReading now = readBatteryClocks();
    batteryRecorder_->observe(now, {historyLink(status.connections), status.level, status.charging});
    // The link is left out of the comparison: going from cable to Bluetooth at the same level is
    // passed to the recorder but does not count as a change.
    const std::pair shown{status.level, status.charging};
    // An empty lastBatteryShown_, as at the first call or after applyLanguage(), differs from any
    // status and so counts as a change.
    const bool changed = lastBatteryShown_ != shown;
    if (!changed && !heartbeat)
        return false;
    lastBatteryShown_ = shown;
    // The estimate is made over the whole history, after the recorder has been given the new
    // status. It is skipped on passes that are neither a change nor a heartbeat. Without a level,
    // as while charging, the text is empty.
    timeLeft_ = status.level ? timeLeftText(estimateBattery(history->recordsSince(0), now.wall), resources())
                             : std::u16string();
    return changed;
}

void ProgramCore::tellDesktop(const NotificationText& text)
{
    // The log line is written even when the notification is not shown.
    std::fprintf(stderr, "kestrova: %s\n", QString::fromStdU16String(text.body).toLocal8Bit().constData());
    if (parts_.notifier && settings().notifications)
        parts_.notifier->show(qt(text.summary), qt(text.body), text.urgent);
}

void ProgramCore::tellService(const char* outcome, std::optional<Link> link, const std::string& reason)
{
    if (serviceEvents_.settingsChecked)
        serviceEvents_.settingsChecked(outcome, link ? std::string(linkKindName(*link)) : std::string(), reason);
}

void ProgramCore::SettingsCheckNotices::settingsVerified(Link link)
{
    ProgramCore& w = program_;
    // The task may run after shutdown() has begun, so the flag is tested inside it and not before
    // posting.
    w.postTask([&w, link] {
        if (w.shutDown_)
            return;
        // One reading of the clock feeds both forms, so the text and the epoch seconds name the
        // same moment. They are set before updateDesktopStatus(), which builds the visible line
        // from verifiedAt_.
        const QDateTime now = QDateTime::currentDateTime();
        w.verifiedAt_ = now.toString(QStringLiteral("HH:mm"));
        w.verifiedAtEpoch_ = now.toSecsSinceEpoch();
        w.updateDesktopStatus();
        w.tellService("verified", link, "");
    });
}

void ProgramCore::SettingsCheckNotices::settingsRestored(Link link)
{
    ProgramCore& w = program_;
    w.postTask([&w, link] {
        if (w.shutDown_)
            return;
        // A restore leaves verifiedAt_ as it was; only settingsVerified() moves that time.
        w.tellDesktop(settingsRestoredText(link, w.resources()));
        w.tellService("restored", link, "");
    });
}

void ProgramCore::SettingsCheckNotices::restoreFailed(std::optional<Delivery> reason)
{
    ProgramCore& w = program_;
    // The link is taken when the failure is reported, not when the task runs, as the mode may have
    // changed by then. It stays empty when there is no runtime.
    const std::optional<Link> link = w.runtime_ ? linkInUse(w.runtime_->mode()) : std::nullopt;
    w.postTask([&w, reason, link] {
        if (w.shutDown_)
            return;
        w.tellDesktop(settingsRestoreFailedText(reason, w.resources()));
        w.tellService("failed", link, reason ? std::string(service::deliveryWord(*reason)) : std::string("no-answer"));
    });
}

} // namespace kestrova
