// The main window's view of the mouse for the desktop: the tray tooltip and the notifications
// follow the connections and the battery after every change the page shows.

#include "shell/main_window.h"

#include "protocol/connection_mode.h"
#include "page/device_page_core.h"
#include "page/device_runtime.h"
#include "shell/alert_texts.h"
#include "shell/desktop_notifier.h"
#include "shell/settings_check_texts.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"
#include "ui/qt_text.h"

#include <QTime>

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

void CMainWnd::SettingsCheckNotices::settingsVerified(MouseLink)
{
    CMainWnd& w = window_;
    w.postTask([&w] {
        if (w.shutDown_)
            return;
        w.verifiedAt_ = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        w.updateDesktopStatus();
    });
}

void CMainWnd::SettingsCheckNotices::settingsRestored(MouseLink link)
{
    CMainWnd& w = window_;
    w.postTask([&w, link] {
        if (!w.shutDown_)
            w.tellDesktop(settingsRestoredText(link, w.resources()));
    });
}

void CMainWnd::SettingsCheckNotices::restoreFailed(std::optional<Delivery> reason)
{
    CMainWnd& w = window_;
    w.postTask([&w, reason] {
        if (!w.shutDown_)
            w.tellDesktop(settingsRestoreFailedText(reason, w.resources()));
    });
}

} // namespace kestrova
