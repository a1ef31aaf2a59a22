#include "platform/logind/logind_sleep_events.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>

namespace kestrova {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSignal = QStringLiteral("PrepareForSleep");

class SleepSignalReceiver final : public QObject {
    Q_OBJECT
public:
    SleepEvents::Handler handler;

public slots:
    void prepareForSleep(const QDBusMessage& m)
    {
        if (!handler || m.arguments().size() != 1 || m.arguments().at(0).typeId() != QMetaType::Bool)
            return;
        handler(m.arguments().at(0).toBool() ? SleepEvent::Suspending : SleepEvent::Resumed);
    }
};

} // namespace

struct LogindSleepEvents::Bus {
    QString name;
    QDBusConnection connection{QString()};
    SleepSignalReceiver receiver;
    bool connected = false;
};

LogindSleepEvents::LogindSleepEvents() : bus_(std::make_unique<Bus>()) {}

LogindSleepEvents::~LogindSleepEvents()
{
    stop();
    if (!bus_->name.isEmpty()) {
        bus_->connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(bus_->name);
    }
}

bool LogindSleepEvents::start(Handler handler)
{
    stop();
    Bus& b = *bus_;
    if (!QCoreApplication::instance()) {
        error_ = "no event loop to take the login manager's signals";
        return false;
    }
    if (b.name.isEmpty()) {
        b.name = QStringLiteral("kestrova-logind-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
        // Read on every start: the bus library keeps the first address it saw.
        const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
        b.connection = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, b.name)
                                         : QDBusConnection::connectToBus(address, b.name);
    }
    if (!b.connection.isConnected()) {
        error_ = "no system bus: " + b.connection.lastError().message().toStdString();
        return false;
    }
    // A signal is taken from logind only; without it on the bus nothing would ever come.
    QDBusConnectionInterface* names = b.connection.interface();
    if (!names->isServiceRegistered(kService) && !names->activatableServiceNames().value().contains(kService)) {
        error_ = "the login manager (org.freedesktop.login1) is not on the system bus";
        return false;
    }
    b.receiver.handler = std::move(handler);
    b.connected = b.connection.connect(kService, kPath, kManager, kSignal, &b.receiver,
                                       SLOT(prepareForSleep(QDBusMessage)));
    if (!b.connected) {
        b.receiver.handler = nullptr;
        error_ = "cannot listen to the login manager: " + b.connection.lastError().message().toStdString();
        return false;
    }
    error_.clear();
    return true;
}

void LogindSleepEvents::stop()
{
    Bus& b = *bus_;
    if (b.connected)
        b.connection.disconnect(kService, kPath, kManager, kSignal, &b.receiver, SLOT(prepareForSleep(QDBusMessage)));
    b.connected = false;
    b.receiver.handler = nullptr;
}

} // namespace kestrova

#include "logind_sleep_events.moc"
