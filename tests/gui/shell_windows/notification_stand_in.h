#pragma once
// A notification service stand-in (python3-dbusmock's notification_daemon template) on a
// session bus of its own, and the Notify calls it has taken.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/private_bus_config.h"
#include "support/temp_dir.h"

namespace kestrova::test {

struct NotifyCall {
    QString appIcon;
    QString summary;
    QString body;
    int urgency = -1;
    QString desktopEntry;
};

class PrivateSessionBus {
public:
    PrivateSessionBus() { restart(); }
    const QString& address() const { return address_; }
    // The folder the bus's socket is in.
    const TempDir& folder() const { return folder_; }
    // Ends the bus's daemon (by its pid), as a session's bus that goes away.
    void stop()
    {
        daemon_->signal(SIGTERM);
        static_cast<void>(daemon_->waitForExit(std::chrono::seconds(20)));
        daemon_.reset();
    }
    // A new bus at the same place (its address differs in its guid).
    void restart()
    {
        daemon_.emplace("/usr/bin/dbus-daemon", privateBusArguments(folder_.path()));
        if (const auto line = daemon_->readLine(std::chrono::seconds(20)))
            address_ = QString::fromStdString(*line);
    }
    ~PrivateSessionBus()
    {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
    }
    // A connection of the test's own under this name (Qt keeps connections by name, so the
    // name is made unique to this bus).
    QDBusConnection connect(const QString& name)
    {
        names_.push_back(name + QLatin1Char('@') + address_);
        return QDBusConnection::connectToBus(address_, names_.back());
    }

private:
    TempDir folder_;
    std::optional<ChildProcess> daemon_;
    QString address_;
    std::vector<QString> names_;
};

class NotificationStandIn {
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");

    // Starts the stand-in on the bus and waits (bounded) until it owns the service's name.
    NotificationStandIn(const PrivateSessionBus& bus, QDBusConnection observer) : observer_(std::move(observer))
    {
        // Only the stand-in is to see this bus as the session's.
        const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1);
        mock_.emplace("/usr/bin/python3", std::vector<std::string>{"-m", "dbusmock", "--template", "notification_daemon"});
        if (previous.isEmpty())
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            ::setenv("DBUS_SESSION_BUS_ADDRESS", previous.constData(), 1);
        ready_ = QTest::qWaitFor([this] { return observer_.interface()->isServiceRegistered(kService).value(); }, 20000);
    }
    bool ready() const { return ready_; }

    std::vector<NotifyCall> calls() const
    {
        QDBusMessage ask = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                                          QStringLiteral("org.freedesktop.DBus.Mock"),
                                                          QStringLiteral("GetMethodCalls"));
        ask << QStringLiteral("Notify");
        const QDBusMessage reply = observer_.call(ask);
        std::vector<NotifyCall> out;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 time = 0;
            QList<QDBusVariant> args;
            list.beginStructure();
            list >> time >> args;
            list.endStructure();
            if (args.size() < 8)
                continue;
            NotifyCall call;
            call.appIcon = args[2].variant().toString();
            call.summary = args[3].variant().toString();
            call.body = args[4].variant().toString();
            const QVariantMap hints = qdbus_cast<QVariantMap>(args[6].variant().value<QDBusArgument>());
            if (hints.contains(QStringLiteral("urgency")))
                call.urgency = hints.value(QStringLiteral("urgency")).toInt();
            call.desktopEntry = hints.value(QStringLiteral("desktop-entry")).toString();
            out.push_back(call);
        }
        list.endArray();
        return out;
    }

private:
    QDBusConnection observer_;
    std::optional<ChildProcess> mock_;
    bool ready_ = false;
};

} // namespace kestrova::test
