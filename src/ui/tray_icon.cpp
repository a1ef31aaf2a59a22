#include "ui/tray_icon.h"

#include <QSystemTrayIcon>

#include "common/message_target.h"
#include "common/messages.h"

namespace kestrova::ui {

namespace {

std::intptr_t mouseMessageFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return kTrayLeftButtonUp;
    case QSystemTrayIcon::Context: return kTrayRightButtonUp;
    case QSystemTrayIcon::DoubleClick: return kTrayLeftButtonDoubleClick;
    case QSystemTrayIcon::MiddleClick: return kTrayMiddleButtonUp;
    case QSystemTrayIcon::Unknown: break;
    }
    return 0;
}

} // namespace

TrayIcon::TrayIcon(MessageTarget& owner) : icon_(std::make_unique<QSystemTrayIcon>())
{
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [&owner](QSystemTrayIcon::ActivationReason reason) {
                         if (const std::intptr_t message = mouseMessageFor(reason))
                             owner.post(UM_TRAY_NOTIFY, 0, message);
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
