#include "ui/tray_icon.h"

#include <QSystemTrayIcon>

#include <optional>

#include "common/message_target.h"
#include "common/messages.h"

namespace kestrova::ui {

namespace {

std::optional<TrayClick> clickOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayClick::Left;
    case QSystemTrayIcon::Context: return TrayClick::Right;
    case QSystemTrayIcon::DoubleClick: return TrayClick::LeftDouble;
    case QSystemTrayIcon::MiddleClick: return TrayClick::Middle;
    case QSystemTrayIcon::Unknown: break;
    }
    return std::nullopt;
}

} // namespace

TrayIcon::TrayIcon(MessageTarget& owner) : icon_(std::make_unique<QSystemTrayIcon>())
{
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [&owner](QSystemTrayIcon::ActivationReason reason) {
                         if (const std::optional<TrayClick> click = clickOf(reason))
                             owner.post(message::TrayClicked{*click});
                     });
}

TrayIcon::~TrayIcon() { remove(); }

bool TrayIcon::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool TrayIcon::create(const QIcon& icon, const QString& toolTip)
{
    icon_->setIcon(icon);
    icon_->setToolTip(toolTip);
    created_ = true;
    // Shown even without a tray: Qt puts it there should a tray start later.
    icon_->show();
    return isAvailable();
}

void TrayIcon::setToolTip(const QString& toolTip) { icon_->setToolTip(toolTip); }

void TrayIcon::remove()
{
    if (created_)
        icon_->hide();
    created_ = false;
}

} // namespace kestrova::ui
