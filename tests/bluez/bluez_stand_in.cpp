#include "bluez_stand_in.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/prctl.h>

#include <csignal>
#include <filesystem>

namespace kestrova::test {

namespace {

// One method of a mock object: name, in and out signatures, Python code run when called.
struct MockMethod {
    QString name;
    QString in;
    QString out;
    QString code;
};

QDBusArgument& operator<<(QDBusArgument& a, const MockMethod& m)
{
    a.beginStructure();
    a << m.name << m.in << m.out << m.code;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, MockMethod& m)
{
    a.beginStructure();
    a >> m.name >> m.in >> m.out >> m.code;
    a.endStructure();
    return a;
}

const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kBluezMock = QStringLiteral("org.bluez.Mock");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");
constexpr int kStartLimitMs = 15000;
constexpr int kCallLimitMs = 10000;

// The child ends when the test program does, even if it dies without cleaning up.
void endWithParent(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(kCallLimitMs);
}

} // namespace

} // namespace kestrova::test

Q_DECLARE_METATYPE(kestrova::test::MockMethod)

namespace kestrova::test {

std::optional<std::string> bluezStandInMissing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return "dbus-daemon is not installed (Debian package dbus)";
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    if (!probe.waitForFinished(kStartLimitMs) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return "python3-dbusmock is not installed for /usr/bin/python3 (Debian package python3-dbusmock)";
    return std::nullopt;
}

BluezStandIn::BluezStandIn(bool withBluez)
{
    qDBusRegisterMetaType<MockMethod>();
    qDBusRegisterMetaType<QList<MockMethod>>();
    busDir_ = QString::fromStdString((std::filesystem::temp_directory_path() / "kestrova-bus-XXXXXX").string());
    QByteArray dir = busDir_.toLocal8Bit();
    if (!::mkdtemp(dir.data())) {
        error_ = "no folder for the private bus";
        return;
    }
    busDir_ = QString::fromLocal8Bit(dir);

    endWithParent(daemon_);
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1"),
                                                   QStringLiteral("--address=unix:path=%1/bus").arg(busDir_)});
    // The daemon prints its address once it listens.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(kStartLimitMs)) {
    }
    address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) {
        error_ = "dbus-daemon did not start: " + daemon_.readAllStandardError().toStdString();
        return;
    }
    hadPreviousAddress_ = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
    previousAddress_ = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toLocal8Bit());
    busName_ = QStringLiteral("kestrova-stand-in-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    bus_ = QDBusConnection::connectToBus(address_, busName_);
    if (!bus_.isConnected()) {
        error_ = "cannot reach the private bus: " + bus_.lastError().message().toStdString();
        return;
    }
    if (!withBluez)
        return;

    QDBusServiceWatcher watcher(QStringLiteral("org.bluez"), bus_, QDBusServiceWatcher::WatchForRegistration);
    QEventLoop wait;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &wait, &QEventLoop::quit);
    QObject::connect(&mock_, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(kStartLimitMs, &wait, &QEventLoop::quit);
    endWithParent(mock_);
    mock_.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"), QStringLiteral("--template"),
                 QStringLiteral("bluez5")});
    if (!bus_.interface()->isServiceRegistered(QStringLiteral("org.bluez")))
        wait.exec();
    if (!bus_.interface()->isServiceRegistered(QStringLiteral("org.bluez")))
        error_ = "the BlueZ mock did not start: " + mock_.readAllStandardError().toStdString();
}

BluezStandIn::~BluezStandIn()
{
    bus_ = QDBusConnection(QString());
    if (!busName_.isEmpty())
        QDBusConnection::disconnectFromBus(busName_);
    end(mock_);
    end(daemon_);
    if (hadPreviousAddress_)
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", previousAddress_);
    else
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    std::error_code ec;
    std::filesystem::remove_all(busDir_.toStdString(), ec);
}

QString BluezStandIn::call(const QString& path, const QString& interface, const QString& method, const QVariantList& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), path, interface, method);
    m.setArguments(args);
    const QDBusMessage reply = bus_.call(m, QDBus::Block, kCallLimitMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        ADD_FAILURE() << method.toStdString() << " on " << path.toStdString() << ": " << reply.errorMessage().toStdString();
        return {};
    }
    return reply.arguments().isEmpty() ? QString() : reply.arguments().at(0).toString();
}

void BluezStandIn::reset() { call(QStringLiteral("/"), kMock, QStringLiteral("Reset"), {}); }

void BluezStandIn::addAdapter()
{
    call(QStringLiteral("/"), kBluezMock, QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("kestrova-test")});
}

MouseObjects BluezStandIn::addDevice(const QString& address, const QString& modalias, bool connected,
                                     const QStringList& writeFlags, const QStringList& notifyFlags)
{
    MouseObjects o;
    o.device = call(QStringLiteral("/"), kBluezMock, QStringLiteral("AddDevice"),
                    {QStringLiteral("hci0"), address, QStringLiteral("Mouse")});
    setProperties(o.device, kDevice, {{QStringLiteral("Modalias"), modalias}, {QStringLiteral("Paired"), true}});
    o.service = o.device + QStringLiteral("/service0010");
    o.write = o.service + QStringLiteral("/char0011");
    o.notify = o.service + QStringLiteral("/char0013");
    const auto path = [](const QString& p) { return QVariant::fromValue(QDBusObjectPath(p)); };
    const auto methods = [](const QList<MockMethod>& list) { return QVariant::fromValue(list); };
    const MockMethod startNotify{QStringLiteral("StartNotify"), {}, {}, {}};
    const MockMethod stopNotify{QStringLiteral("StopNotify"), {}, {}, {}};
    call(QStringLiteral("/"), kMock, QStringLiteral("AddObject"),
         {o.service, QStringLiteral("org.bluez.GattService1"),
          QVariantMap{{QStringLiteral("UUID"), QStringLiteral("0000fee0-0000-1000-8000-00805f9b34fb")},
                      {QStringLiteral("Device"), path(o.device)},
                      {QStringLiteral("Primary"), true}},
          methods({})});
    call(QStringLiteral("/"), kMock, QStringLiteral("AddObject"),
         {o.write, kCharacteristic,
          QVariantMap{{QStringLiteral("UUID"), kWriteUuid},
                      {QStringLiteral("Service"), path(o.service)},
                      {QStringLiteral("Flags"), writeFlags},
                      {QStringLiteral("Value"), QByteArray()}},
          methods({{QStringLiteral("WriteValue"), QStringLiteral("aya{sv}"), {}, {}}, startNotify, stopNotify})});
    call(QStringLiteral("/"), kMock, QStringLiteral("AddObject"),
         {o.notify, kCharacteristic,
          QVariantMap{{QStringLiteral("UUID"), kNotifyUuid},
                      {QStringLiteral("Service"), path(o.service)},
                      {QStringLiteral("Flags"), notifyFlags},
                      {QStringLiteral("Notifying"), false},
                      {QStringLiteral("Value"), QByteArray()}},
          methods({startNotify, stopNotify})});
    if (connected)
        setConnected(o.device, true);
    return o;
}

void BluezStandIn::setProperties(const QString& path, const QString& interface, const QVariantMap& properties)
{
    call(path, kMock, QStringLiteral("UpdateProperties"), {interface, properties});
}

void BluezStandIn::setConnected(const QString& device, bool connected)
{
    // The order BlueZ announces them in: the link first, the services once they are known; on a
    // disconnect the services go first.
    if (connected) {
        setProperties(device, kDevice, {{QStringLiteral("Connected"), true}});
        setProperties(device, kDevice, {{QStringLiteral("ServicesResolved"), true}});
    } else {
        setProperties(device, kDevice, {{QStringLiteral("ServicesResolved"), false}});
        setProperties(device, kDevice, {{QStringLiteral("Connected"), false}});
    }
}

void BluezStandIn::removeDevice(const QString& device)
{
    call(QStringLiteral("/org/bluez/hci0"), QStringLiteral("org.bluez.Adapter1"), QStringLiteral("RemoveDevice"),
         {QVariant::fromValue(QDBusObjectPath(device))});
}

void BluezStandIn::stopBluez() { end(mock_); }

void BluezStandIn::notify(const QString& characteristic, const QByteArray& value)
{
    setProperties(characteristic, kCharacteristic, {{QStringLiteral("Value"), value}});
}

} // namespace kestrova::test
