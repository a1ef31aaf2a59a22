/*
 * Sets up a mock Bluetooth service on a private bus and changes its state on request. The
 * constructor starts the bus and, if asked, the template, and keeps a failure in error_, so ok()
 * has to be checked before anything else is used. Changes to the mock's objects then go through
 * call(), which blocks until the mock answers and turns an error reply into a test failure. An
 * adapter has to be added before a device or the battery manager, because both are attached to the
 * adapter's object.
 */
#include "bluez_stand_in.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

namespace kestrova::test {

namespace {

// One method of a mock object: name, in and out signatures, Python code run when called.
struct MockMethod {
    QString name;
    QString in;
    QString out;
    QString code;
};

// The four strings travel as one D-Bus structure, (ssss), in the order the mock unpacks them:
// name, in, out, code. Changing the order here would swap signatures and code without a compile
// error.
QDBusArgument& operator<<(QDBusArgument& a, const MockMethod& m)
{
    a.beginStructure();
    a << m.name << m.in << m.out << m.code;
    a.endStructure();
    return a;
}

// Registering the type with QtDBus needs both directions, although the code here just sends method
// lists.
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
const QString kBluezTemplate = QStringLiteral("bluez5");

} // namespace

} // namespace kestrova::test

// The macro specialises a template of Qt's at global scope, so the namespaces are closed around
// it, and it has to follow the complete struct.
Q_DECLARE_METATYPE(kestrova::test::MockMethod)

namespace kestrova::test {

std::optional<std::string> bluezStandInMissing() { return privateBusMissing(); }

// Nothing is thrown on failure: error_ takes the bus's message, and a bus that did not start is
// not asked to run the mock.
BluezStandIn::BluezStandIn(bool withBluez)
{
    // QtDBus can marshal a custom type only once it is registered; the list is registered too
    // because AddObject takes an array of these structures.
    qDBusRegisterMetaType<MockMethod>();
    qDBusRegisterMetaType<QList<MockMethod>>();
    if (!bus_.ok()) {
        error_ = bus_.error();
        return;
    }
    if (withBluez && !bus_.startMock(kBluezTemplate, QStringLiteral("org.bluez")))
        error_ = bus_.error();
}

BluezStandIn::~BluezStandIn() = default;

// Returns the first reply argument as text, or an empty string when there is none. An error or
// timeout is recorded with ADD_FAILURE, which does not stop the test, so callers go on with an
// empty string.
QString BluezStandIn::call(const QString& path, const QString& interface, const QString& method, const QVariantList& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), path, interface, method);
    m.setArguments(args);
    const QDBusMessage reply = bus_.bus().call(m, QDBus::Block, kBusCallLimitMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        ADD_FAILURE() << method.toStdString() << " on " << path.toStdString() << ": " << reply.errorMessage().toStdString();
        return {};
    }
    return reply.arguments().isEmpty() ? QString() : reply.arguments().at(0).toString();
}

void BluezStandIn::reset() { call(QStringLiteral("/"), kMock, QStringLiteral("Reset"), {}); }

void BluezStandIn::addAdapter(const QString& name)
{
    call(QStringLiteral("/"), kBluezMock, QStringLiteral("AddAdapter"), {name, QStringLiteral("kestrova-test")});
}

MouseObjects BluezStandIn::addDevice(const QString& address, const QString& modalias, bool connected,
                                     const QStringList& writeFlags, const QStringList& notifyFlags, const QString& adapter)
{
    MouseObjects o;
    o.device = call(QStringLiteral("/"), kBluezMock, QStringLiteral("AddDevice"), {adapter, address, QStringLiteral("Mouse")});
    setProperties(o.device, kDevice, {{QStringLiteral("Modalias"), modalias}, {QStringLiteral("Paired"), true}});
    // The paths nest as the objects do, so the write characteristic ends in /service0010/char0011
    // below the device.
    o.service = o.device + QStringLiteral("/service0010");
    o.write = o.service + QStringLiteral("/char0011");
    o.notify = o.service + QStringLiteral("/char0013");
    // Wrapped this way a path is sent with the D-Bus type for object paths; a bare QString would
    // go out as a plain string.
    const auto path = [](const QString& p) { return QVariant::fromValue(QDBusObjectPath(p)); };
    const auto methods = [](const QList<MockMethod>& list) { return QVariant::fromValue(list); };
    // With no code the mock's method does nothing and returns nothing, but the call is still
    // announced by MethodCalled, the signal MouseOnBus listens to.
    const MockMethod startNotify{QStringLiteral("StartNotify"), {}, {}, {}};
    const MockMethod stopNotify{QStringLiteral("StopNotify"), {}, {}, {}};
    // Even the empty method list goes through the helper, since the variant has to carry the
    // element type to be marshalled.
    call(QStringLiteral("/"), kMock, QStringLiteral("AddObject"),
         {o.service, QStringLiteral("org.bluez.GattService1"),
          QVariantMap{{QStringLiteral("UUID"), QStringLiteral("0000fee0-0000-1000-8000-00805f9b34fb")},
                      {QStringLiteral("Device"), path(o.device)},
                      {QStringLiteral("Primary"), true}},
          methods({})});
    // WriteValue takes the bytes and a map of options, hence aya{sv}.
    call(QStringLiteral("/"), kMock, QStringLiteral("AddObject"),
         {o.write, kCharacteristic,
          QVariantMap{{QStringLiteral("UUID"), kWriteUuid},
                      {QStringLiteral("Service"), path(o.service)},
                      {QStringLiteral("Flags"), writeFlags},
                      {QStringLiteral("Value"), QByteArray()}},
          methods({{QStringLiteral("WriteValue"), QStringLiteral("aya{sv}"), {}, {}}, startNotify, stopNotify})});
    // StartNotify has no code behind it, so calling it leaves Notifying at false.
    call(QStringLiteral("/"), kMock, QStringLiteral("AddObject"),
         {o.notify, kCharacteristic,
          QVariantMap{{QStringLiteral("UUID"), kNotifyUuid},
                      {QStringLiteral("Service"), path(o.service)},
                      {QStringLiteral("Flags"), notifyFlags},
                      {QStringLiteral("Notifying"), false},
                      {QStringLiteral("Value"), QByteArray()}},
          methods({startNotify, stopNotify})});
    // Connecting comes last, so that whoever hears ServicesResolved finds the service and both
    // characteristics already exported.
    if (connected)
        setConnected(o.device, true);
    return o;
}

// The manager is added to the object of hci0, which must exist by then. Both methods take one
// object path and return nothing.
void BluezStandIn::offerBatteryProviderManager()
{
    for (const char* method : {"RegisterBatteryProvider", "UnregisterBatteryProvider"})
        call(QStringLiteral("/org/bluez/hci0"), kMock, QStringLiteral("AddMethod"),
             {QStringLiteral("org.bluez.BatteryProviderManager1"), QLatin1String(method), QStringLiteral("o"), QString(),
              QString()});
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
        // Two updates make two signals, so a listener sees the link up before the services are
        // known; one map with both would hide that state.
        setProperties(device, kDevice, {{QStringLiteral("Connected"), true}});
        setProperties(device, kDevice, {{QStringLiteral("ServicesResolved"), true}});
    } else {
        setProperties(device, kDevice, {{QStringLiteral("ServicesResolved"), false}});
        setProperties(device, kDevice, {{QStringLiteral("Connected"), false}});
    }
}

// Cutting the last path element gives the adapter: /org/bluez/hci0/dev_X becomes /org/bluez/hci0.
void BluezStandIn::removeDevice(const QString& device)
{
    // The adapter's object is the device's parent.
    call(device.section(u'/', 0, -2), QStringLiteral("org.bluez.Adapter1"), QStringLiteral("RemoveDevice"),
         {QVariant::fromValue(QDBusObjectPath(device))});
}

void BluezStandIn::stopBluez() { bus_.stopMock(kBluezTemplate); }

// BlueZ hands a notification to its clients as a change of the characteristic's Value, so setting
// that property is enough. Notifying is not consulted.
void BluezStandIn::notify(const QString& characteristic, const QByteArray& value)
{
    setProperties(characteristic, kCharacteristic, {{QStringLiteral("Value"), value}});
}

} // namespace kestrova::test
