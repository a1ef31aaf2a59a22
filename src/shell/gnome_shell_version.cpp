#include "shell/gnome_shell_version.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QProcess>

namespace kestrova {

namespace {

constexpr int kVersionCallLimitMs = 2000;

} // namespace

void readGnomeShellVersion(QDBusConnection bus, QObject* context, std::function<void(const QString&)> done)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.gnome.Shell") << QStringLiteral("ShellVersion");
    // Not started for this: a session without GNOME Shell answers at once that there is none.
    get.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, kVersionCallLimitMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* call) {
                         const QDBusMessage reply = call->reply();
                         call->deleteLater();
                         const QVariant value = reply.arguments().value(0);
                         done(reply.type() == QDBusMessage::ReplyMessage ? value.value<QDBusVariant>().variant().toString()
                                                                         : QString());
                     });
}

QString gnomeShellVersionFromCommand()
{
    QProcess process;
    // Fixed arguments, no shell.
    process.start(QStringLiteral("gnome-shell"), {QStringLiteral("--version")});
    if (!process.waitForFinished(kVersionCallLimitMs)) {
        process.kill();
        process.waitForFinished(kVersionCallLimitMs);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace kestrova
