/*
 * Puts the mouse's battery on a bus connection of its own and asks BlueZ to read it from there.
 * setLevel drives it all: the first level starts a search for a connected mouse, the search leads
 * on to registering with its adapter, later levels go out as signals, and an empty level takes the
 * registration back. The steps are chained through reply callbacks, so the event loop has to run
 * between them. pending_ and registered_ say how far the chain has come, and handleMessage answers
 * BlueZ from the same level_ and device_.
 */
#include "connection/bluez/bluez_battery_provider.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include "connection/bluez/bluez_names.h"

namespace kestrova {

namespace {

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;

const QString kService = QStringLiteral("org.bluez");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kManager = QStringLiteral("org.bluez.BatteryProviderManager1");
const QString kProvider = QStringLiteral("org.bluez.BatteryProvider1");
// This also bounds how long pending_ can hold back a new attempt: a call left unanswered ends as
// an error after 2 seconds, and its callback clears the flag.
constexpr int kCallTimeoutMs = 2000;

QDBusConnection systemBus()
{
    // A named connection is separate from the one QDBusConnection::systemBus() shares, so the
    // destructor can close it by name without touching other users of the bus.
    const QString name = QStringLiteral("kestrova-battery-provider");
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    return address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                             : QDBusConnection::connectToBus(address, name);
}

// The adapter of a device path ("/org/bluez/hci0/dev_..." -> "/org/bluez/hci0").
QString adapterOf(const QString& device) { return device.left(device.lastIndexOf(u'/')); }

} // namespace

BluezBatteryProvider::BluezBatteryProvider(Log log) : log_(std::move(log)), bus_(systemBus())
{
    // Qt must know both map types before a GetManagedObjects reply can be decoded or our own
    // answer to that call be sent.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<Objects>();
}

BluezBatteryProvider::~BluezBatteryProvider()
{
    // Comes first because the call needs the connection the next line gives up.
    unregister();
    QDBusConnection::disconnectFromBus(bus_.name());
}

void BluezBatteryProvider::setLevel(std::optional<int> level)
{
    // Compared before the old value is overwritten. Once registered, 80 followed by 80 sends
    // nothing, while 80 followed by 79 sends one signal.
    const bool changed = level != level_;
    level_ = level;
    if (!level) {
        unregister();
        return;
    }
    if (registered_) {
        if (changed)
            announceLevel();
        return;
    }
    // One chain runs at a time, and after a refused registration none starts again for the life of
    // this object. A level that arrives while a call is pending is only stored; batteryProperties
    // reads it when BlueZ asks.
    if (!pending_ && !toldUnavailable_ && bus_.isConnected())
        findMouseAndRegister();
}

void BluezBatteryProvider::findMouseAndRegister()
{
    pending_ = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kObjectManager, QStringLiteral("GetManagedObjects"));
    // Being a child of this object, the watcher dies with it, so the callback cannot run on a
    // destroyed provider.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        pending_ = false;
        const QDBusPendingReply<Objects> reply = *w;
        // The level may have been withdrawn while the call was out; then there is nothing to
        // register. An error here is not logged, and the next setLevel searches anew.
        if (reply.isError() || !level_)
            return;
        const Objects objects = reply.value();
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            // Objects without this interface, such as adapters, give an empty map; Connected then
            // reads as false and they are passed over.
            const QVariantMap device = it.value().value(QStringLiteral("org.bluez.Device1"));
            if (bluez::isMouseModalias(device.value(QStringLiteral("Modalias")).toString().toStdString())
                && device.value(QStringLiteral("Connected")).toBool()) {
                // The first connected mouse in path order wins; one provider speaks for one
                // device.
                registerOn(adapterOf(it.key().path()), it.key().path());
                return;
            }
        }
    });
}

void BluezBatteryProvider::registerOn(const QString& adapter, const QString& device)
{
    // Stored before the call goes out, since BlueZ may ask for the Device property before it
    // answers the registration.
    adapter_ = adapter;
    device_ = device;
    // The objects must be reachable before BlueZ is called. They stay exported after unregister(),
    // so a later registration skips this step. SubPath brings calls for kBatteryPath, one level
    // down, to handleMessage too.
    if (!exported_)
        exported_ = bus_.registerVirtualObject(QLatin1String(kProviderPath), this, QDBusConnection::SubPath);
    if (!exported_)
        return;
    pending_ = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, adapter, kManager, QStringLiteral("RegisterBatteryProvider"));
    call << QVariant::fromValue(QDBusObjectPath(QLatin1String(kProviderPath)));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        pending_ = false;
        const QDBusPendingReply<> reply = *w;
        if (!reply.isError()) {
            registered_ = true;
            // An empty level that came during the call found registered_ still false, so
            // unregister() did nothing then; it is made up for here.
            if (!level_)
                unregister();
            return;
        }
        if (!toldUnavailable_ && log_)
            log_(QStringLiteral("the Bluetooth service offers no battery provider on %1 (%2); the desktop's power "
                                "panel shows the mouse's battery only with BlueZ's experimental features")
                     .arg(adapter_, reply.error().name()));
        toldUnavailable_ = true;
    });
}

void BluezBatteryProvider::unregister()
{
    if (!registered_)
        return;
    // Cleared without waiting for the reply, which is dropped, so the next level can start a new
    // registration at once.
    registered_ = false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, adapter_, kManager, QStringLiteral("UnregisterBatteryProvider"));
    call << QVariant::fromValue(QDBusObjectPath(QLatin1String(kProviderPath)));
    bus_.asyncCall(call, kCallTimeoutMs);
}

QVariantMap BluezBatteryProvider::batteryProperties() const
{
    // The cast gives D-Bus type "y", as introspect() declares it. It does not clamp, so setLevel
    // relies on its caller for a level that fits a byte.
    return {{QStringLiteral("Percentage"), QVariant::fromValue(static_cast<uchar>(level_.value_or(0)))},
            {QStringLiteral("Device"), QVariant::fromValue(QDBusObjectPath(device_))},
            {QStringLiteral("Source"), QStringLiteral("Kestrova")}};
}

void BluezBatteryProvider::announceLevel()
{
    // The three arguments are the interface, the changed values and the names of invalidated
    // properties, of which there are none.
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kBatteryPath), kProperties, QStringLiteral("PropertiesChanged"));
    signal << kProvider
           << QVariantMap{{QStringLiteral("Percentage"), QVariant::fromValue(static_cast<uchar>(level_.value_or(0)))}}
           << QStringList{};
    bus_.send(signal);
}

QString BluezBatteryProvider::introspect(const QString& path) const
{
    // The child node "mouse" is the last part of kBatteryPath; the two must stay in step.
    if (path == QLatin1String(kProviderPath))
        return QStringLiteral("<interface name=\"org.freedesktop.DBus.ObjectManager\"><method name=\"GetManagedObjects\">"
                              "<arg type=\"a{oa{sa{sv}}}\" direction=\"out\"/></method></interface><node name=\"mouse\"/>");
    if (path == QLatin1String(kBatteryPath))
        return QStringLiteral("<interface name=\"org.bluez.BatteryProvider1\"><property name=\"Percentage\" type=\"y\" "
                              "access=\"read\"/><property name=\"Device\" type=\"o\" access=\"read\"/><property "
                              "name=\"Source\" type=\"s\" access=\"read\"/></interface>");
    return {};
}

bool BluezBatteryProvider::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString path = message.path();
    const QString member = message.member();
    if (path == QLatin1String(kProviderPath) && message.interface() == kObjectManager && member == QLatin1String("GetManagedObjects")) {
        Objects objects;
        // A pending call counts as well: BlueZ reads this list while RegisterBatteryProvider is
        // still unanswered, and would otherwise find no battery.
        if (registered_ || pending_)
            objects.insert(QDBusObjectPath(QLatin1String(kBatteryPath)), Interfaces{{kProvider, batteryProperties()}});
        connection.send(message.createReply(QVariant::fromValue(objects)));
        return true;
    }
    if (path == QLatin1String(kBatteryPath) && message.interface() == kProperties) {
        const QVariantMap properties = batteryProperties();
        if (member == QLatin1String("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(properties)));
            return true;
        }
        // Get carries the interface and then the property name; only the name is looked at. The
        // value goes back inside a variant, as Get's signature demands. An unknown name ends at
        // the return false below, which tells Qt the message was not handled.
        if (member == QLatin1String("Get") && message.arguments().size() == 2) {
            const QString name = message.arguments().at(1).toString();
            if (properties.contains(name)) {
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
                return true;
            }
        }
    }
    return false;
}

} // namespace kestrova
