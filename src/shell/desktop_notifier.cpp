#include "shell/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace kestrova {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr unsigned char kUrgencyNormal = 1;
constexpr unsigned char kUrgencyCritical = 2;
// -1: the server's default time; 0: until dismissed.
constexpr int kDefaultTimeout = -1;
constexpr int kNoTimeout = 0;

} // namespace

DesktopNotifier::DesktopNotifier(ConnectBus connectBus, QString appId, Log log)
    : connectBus_(std::move(connectBus)), appId_(std::move(appId)), log_(std::move(log))
{
}

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QString appId, Log log)
    : bus_(std::move(bus)), appId_(std::move(appId)), log_(std::move(log))
{
}

void DesktopNotifier::show(const QString& summary, const QString& body, bool urgent)
{
    if (!bus_)
        bus_ = connectBus_();
    if (!bus_->isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), appId_);
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(urgent ? kUrgencyCritical : kUrgencyNormal));
    call << QStringLiteral("Kestrova") << 0u << appId_ << summary << body << QStringList() << hints
         << (urgent ? kNoTimeout : kDefaultTimeout);
    ++sent_;
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<unsigned> reply = *w;
        if (!reply.isError())
            return;
        const QString error = reply.error().name() + QStringLiteral(": ") + reply.error().message();
        if (!failureLogged_ && log_)
            log_(QStringLiteral("desktop notifications are not shown: %1").arg(error));
        failureLogged_ = true;
        emit failed(error);
    });
}

} // namespace kestrova
