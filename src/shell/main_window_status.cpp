// The main window's view of the mouse for the desktop: the tray tooltip and the notifications
// follow the connections and the battery after every change the page shows.

#include "shell/main_window.h"

#include "protocol/connection_mode.h"
#include "page/device_page_core.h"
#include "page/device_runtime.h"
#include "shell/alert_texts.h"
#include "shell/desktop_notifier.h"
#include "service/apply_result_words.h"
#include "shell/settings_check_texts.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"
#include "ui/qt_text.h"

#include <QDateTime>

#include <cstdio>

namespace kestrova {

DesktopMouseStatus CMainWnd::mouseStatus() const
{
    DesktopMouseStatus status;
    if (!runtime_)
        return status;
    const ConnectionMode& mode = runtime_->mode();
    const std::pair<bool, MouseConnection> flags[] = {{mode.wiredState == WIRED_OPEN, MouseConnection::Cable},
                                                      {mode.dongle24Connected != 0, MouseConnection::Receiver24},
                                                      {mode.dongle4kAConnected != 0, MouseConnection::Receiver4kA},
                                                      {mode.dongle4kBConnected != 0, MouseConnection::Receiver4kB},
                                                      {mode.bleConnected != 0, MouseConnection::Bluetooth}};
    for (const auto& [up, connection] : flags)
        if (up)
            status.connections |= connectionBit(connection);
    if (status.connections == 0)
        return status;
    const BatteryDisplay battery = runtime_->page().battery();
    status.charging = battery.label == PowerLabel::Charging;
    if (battery.label == PowerLabel::Level)
        status.level = battery.level;
    return status;
}

void CMainWnd::updateDesktopStatus()
{
    if (shutDown_)
        return;
    const DesktopMouseStatus status = mouseStatus();
    settingsVerified_ =
        verifiedAt_.isEmpty() ? QString() : qt(settingsVerifiedLine(verifiedAt_.toStdU16String(), resources()));
    settingsVerifiedLabel_.setText(settingsVerified_);
    const QString tip = qt(kestrova::trayToolTip(status, resources(), settingsVerified_.toStdU16String()));
    if (tray_ && tip != trayToolTip_) {
        tray_->setToolTip(tip);
        trayToolTip_ = tip;
    }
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

void CMainWnd::tellDesktop(const NotificationText& text)
{
    std::fprintf(stderr, "kestrova: %s\n", QString::fromStdU16String(text.body).toLocal8Bit().constData());
    if (parts_.notifier && settings().notifications)
        parts_.notifier->show(qt(text.summary), qt(text.body), text.urgent);
}

namespace {

std::string linkWord(MouseLink link)
{
    switch (link) {
    case MouseLink::Cable: return "cable";
    case MouseLink::Receiver24: return "2.4g";
    case MouseLink::Receiver4k: return "4k";
    case MouseLink::Bluetooth: return "ble";
    }
    return "";
}

} // namespace

void CMainWnd::tellService(const char* outcome, std::optional<MouseLink> link, const std::string& reason)
{
    if (serviceEvents_.settingsChecked)
        serviceEvents_.settingsChecked(outcome, link ? linkWord(*link) : std::string(), reason);
}

void CMainWnd::SettingsCheckNotices::settingsVerified(MouseLink link)
{
    CMainWnd& w = window_;
    w.postTask([&w, link] {
        if (w.shutDown_)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        w.verifiedAt_ = now.toString(QStringLiteral("HH:mm"));
        w.verifiedAtEpoch_ = now.toSecsSinceEpoch();
        w.updateDesktopStatus();
        w.tellService("verified", link, "");
    });
}

void CMainWnd::SettingsCheckNotices::settingsRestored(MouseLink link)
{
    CMainWnd& w = window_;
    w.postTask([&w, link] {
        if (w.shutDown_)
            return;
        w.tellDesktop(settingsRestoredText(link, w.resources()));
        w.tellService("restored", link, "");
    });
}

void CMainWnd::SettingsCheckNotices::restoreFailed(std::optional<Delivery> reason)
{
    CMainWnd& w = window_;
    const std::optional<MouseLink> link = w.runtime_ ? linkInUse(w.runtime_->mode()) : std::nullopt;
    w.postTask([&w, reason, link] {
        if (w.shutDown_)
            return;
        w.tellDesktop(settingsRestoreFailedText(reason, w.resources()));
        w.tellService("failed", link, reason ? std::string(service::deliveryWord(*reason)) : std::string("no-answer"));
    });
}

} // namespace kestrova
