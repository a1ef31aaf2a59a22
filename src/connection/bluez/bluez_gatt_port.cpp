/*
 * Reaches the mouse's GATT characteristics through BlueZ and reports devices that come and go.
 * Questions from callers are answered by blocking calls: a listing of all BlueZ objects is reduced
 * to the mice and their services, and services() keeps the characteristics in a cache that write()
 * and subscribe() look up. Bus signals take another path, through a receiver on the port's own
 * thread, to the presence tracker and the change handler or to the subscribers' callbacks. The two
 * sides share the state in Bus under its mutexes, so handlers and callbacks run on the port's
 * thread and not on the caller's.
 */
#include "connection/bluez/bluez_gatt_port.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "connection/bluez/bluez_names.h"
#include "connection/bluez/bluez_presence.h"

using BluezInterfaces = QMap<QString, QVariantMap>;
using BluezObjects = QMap<QDBusObjectPath, BluezInterfaces>;

namespace kestrova {

namespace {

const QString kService = QStringLiteral("org.bluez");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAdapter = QStringLiteral("org.bluez.Adapter1");
const QString kDevice = QStringLiteral("org.bluez.Device1");
const QString kGattService = QStringLiteral("org.bluez.GattService1");
const QString kCharacteristic = QStringLiteral("org.bluez.GattCharacteristic1");

constexpr std::size_t kLargestValue = 996;

std::string text(const QVariant& v) { return v.toString().toStdString(); }

std::string pathText(const QVariant& v) { return v.value<QDBusObjectPath>().path().toStdString(); }

// Sets only what the map holds, because PropertiesChanged carries just the properties that
// changed. A map with Connected alone fills d.connected and leaves the other three fields as
// constructed.
bluez::DeviceProperties deviceProperties(const QVariantMap& p)
{
    bluez::DeviceProperties d;
    if (p.contains(QStringLiteral("Address")))
        d.address = text(p.value(QStringLiteral("Address")));
    if (p.contains(QStringLiteral("Modalias")))
        d.modalias = text(p.value(QStringLiteral("Modalias")));
    if (p.contains(QStringLiteral("Connected")))
        d.connected = p.value(QStringLiteral("Connected")).toBool();
    if (p.contains(QStringLiteral("ServicesResolved")))
        d.servicesResolved = p.value(QStringLiteral("ServicesResolved")).toBool();
    return d;
}

// A byte array inside a variant comes as QByteArray, or still marshalled when nested.
QByteArray bytesOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QByteArray>(v.value<QDBusArgument>());
    return v.toByteArray();
}

// A copy of what BlueZ listed, good until services() next replaces the cache; objectPath is what
// calls and signals are matched by.
struct CachedCharacteristic {
    std::string objectPath;
    std::uint16_t uuid = 0;
    bool writeRequest = false; // "write"; else only "write-without-response", if writable
    bool writable = false;
    bool notifiable = false;
};

// One listing of the service's objects, reduced to what the mouse needs.
struct Listing {
    struct Device {
        std::string address;
        bluez::ModaliasIds ids;
        bool connected = false;
        bool servicesResolved = false;
        // Only a device that passes this has its services listed: until BlueZ has resolved them,
        // the objects below the device may be incomplete.
        bool usable() const { return connected && servicesResolved; }
    };
    struct Service {
        std::string objectPath;
        std::string devicePath;
        std::vector<CachedCharacteristic> characteristics;
    };
    int adapters = 0;
    int poweredAdapters = 0;
    std::map<std::string, Device> mice; // by object path
    std::map<std::string, bluez::DeviceProperties> allDevices;
    std::vector<Service> services;       // of the mouse's usable devices
};

// Works in three passes, each needing the one before: devices, then services of usable mice, then
// characteristics of those services. A mouse that is connected but not resolved therefore appears
// in mice while none of its services appear in services.
Listing reduce(const BluezObjects& objects)
{
    Listing l;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const std::string path = it.key().path().toStdString();
        if (it.value().contains(kAdapter)) {
            ++l.adapters;
            // An adapter without a Powered property reads as switched off.
            if (it.value().value(kAdapter).value(QStringLiteral("Powered")).toBool())
                ++l.poweredAdapters;
        }
        if (it.value().contains(kDevice)) {
            const QVariantMap p = it.value().value(kDevice);
            // Every device is kept here, mouse or not, since the presence tracker is fed from this
            // map.
            l.allDevices[path] = deviceProperties(p);
            const std::string modalias = text(p.value(QStringLiteral("Modalias")));
            // The dereference relies on isMouseModalias accepting only strings that
            // usbIdsOfModalias can parse; keep the two in agreement.
            if (bluez::isMouseModalias(modalias))
                l.mice[path] = Listing::Device{text(p.value(QStringLiteral("Address"))),
                                               *bluez::usbIdsOfModalias(modalias),
                                               p.value(QStringLiteral("Connected")).toBool(),
                                               p.value(QStringLiteral("ServicesResolved")).toBool()};
        }
    }
    // Maps a service's object path to its position in l.services. Positions stay right as the
    // vector grows, where pointers to its elements would not.
    std::map<std::string, std::size_t> serviceIndex;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (!it.value().contains(kGattService))
            continue;
        const QVariantMap p = it.value().value(kGattService);
        const std::string device = pathText(p.value(QStringLiteral("Device")));
        const auto mouse = l.mice.find(device);
        // Leaving a service out of the index also drops its characteristics in the next pass,
        // where their lookup fails.
        if (mouse == l.mice.end() || !mouse->second.usable())
            continue;
        serviceIndex[it.key().path().toStdString()] = l.services.size();
        l.services.push_back({it.key().path().toStdString(), device, {}});
    }
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (!it.value().contains(kCharacteristic))
            continue;
        const QVariantMap p = it.value().value(kCharacteristic);
        const auto service = serviceIndex.find(pathText(p.value(QStringLiteral("Service"))));
        const auto uuid = bluez::shortUuid(text(p.value(QStringLiteral("UUID"))));
        if (service == serviceIndex.end() || !uuid)
            continue;
        const QStringList flags = p.value(QStringLiteral("Flags")).toStringList();
        CachedCharacteristic c;
        c.objectPath = it.key().path().toStdString();
        c.uuid = *uuid;
        // Flags of "write-without-response" and "notify" give writeRequest false, writable true
        // and notifiable true. With "write" present a request is preferred, whatever else is
        // offered.
        c.writeRequest = flags.contains(QStringLiteral("write"));
        c.writable = c.writeRequest || flags.contains(QStringLiteral("write-without-response"));
        c.notifiable = flags.contains(QStringLiteral("notify"));
        l.services[service->second].characteristics.push_back(c);
    }
    return l;
}

// Takes the bus signals on the port's thread and hands them on.
class SignalReceiver final : public QObject {
    Q_OBJECT
public:
    // The slots call these without a check, and an empty std::function throws when called, so the
    // constructor fills all four before it connects a signal.
    std::function<void(const QDBusMessage&)> onInterfacesAdded;
    std::function<void(const QDBusMessage&)> onInterfacesRemoved;
    std::function<void(const QDBusMessage&)> onPropertiesChanged;
    std::function<void(const QDBusMessage&)> onOwnerChanged;

public slots:
    void interfacesAdded(const QDBusMessage& m) { onInterfacesAdded(m); }
    void interfacesRemoved(const QDBusMessage& m) { onInterfacesRemoved(m); }
    void propertiesChanged(const QDBusMessage& m) { onPropertiesChanged(m); }
    void ownerChanged(const QDBusMessage& m) { onOwnerChanged(m); }
};

} // namespace

std::string_view bluezStateText(BluezState state)
{
    // The texts are literals, so the returned view stays valid for good. A value outside the
    // enumerators gets the plain "off" at the end.
    switch (state) {
    case BluezState::NoSystemBus: return "off: no system bus to reach the Bluetooth service";
    case BluezState::NoBluetoothService: return "off: the Bluetooth service (org.bluez) is not running";
    case BluezState::NoAdapter: return "off: no Bluetooth adapter";
    case BluezState::AdapterOff: return "off: the Bluetooth adapter is switched off";
    case BluezState::MouseNotPaired: return "off: the mouse is not paired";
    case BluezState::MouseNotConnected: return "off: the mouse is paired but not connected";
    case BluezState::ServicesNotResolved: return "off: the mouse is connected, its services are not known yet";
    case BluezState::NoMouseService: return "off: the mouse offers no settings service over Bluetooth";
    case BluezState::Ready: return "on";
    }
    return "off";
}

// Everything the caller's threads and the port's thread share. Lock order is delivery before
// mutex, as deliver() takes them; code holding mutex must not go on to take delivery.
struct BluezGattPort::Bus {
    struct Subscription {
        std::string characteristic;
        Notification callback;
    };

    QString name;
    // An empty name makes an unconnected connection. It stays that way when the constructor finds
    // no application object, and list() then returns nothing.
    QDBusConnection connection{QString()};
    QThread thread;
    std::unique_ptr<SignalReceiver> receiver;

    std::mutex mutex; // the characteristic cache and the subscriptions
    std::map<std::string, std::vector<CachedCharacteristic>> characteristics; // by service object path
    std::map<int, Subscription> subscriptions;
    // Starts at 1 because subscribe() returns 0 for failure.
    int nextRegistration = 1;
    std::mutex delivery; // held while notifications are handed on

    // Held while the handler runs, so stop() returns only after a running handler has ended. The
    // mutex is not recursive: the handler itself must not call start() or stop().
    std::mutex handlerMutex;
    Handler handler;
    bluez::MousePresence presence; // on the port's thread only

    // Asks BlueZ afresh on each call and blocks until the reply or the timeout. No value means
    // that BlueZ could not be asked or did not answer properly; a listing without devices is a
    // valid answer, and state() tells the two apart.
    std::optional<Listing> list()
    {
        if (!connection.isConnected())
            return std::nullopt;
        const QDBusMessage call =
            QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kObjectManager, QStringLiteral("GetManagedObjects"));
        const QDBusMessage reply = connection.call(call, QDBus::Block, static_cast<int>(kBluezCallTimeout.count()));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        const BluezObjects objects = qdbus_cast<BluezObjects>(reply.arguments().at(0));
        return reduce(objects);
    }

    // Blocks the calling thread. An error reply and a timeout both come back as false, without the
    // reason.
    bool callCharacteristic(const std::string& path, const QString& method, const QVariantList& arguments,
                            std::chrono::milliseconds timeout)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, QString::fromStdString(path), kCharacteristic, method);
        call.setArguments(arguments);
        return connection.call(call, QDBus::Block, static_cast<int>(timeout.count())).type() ==
               QDBusMessage::ReplyMessage;
    }

    std::optional<CachedCharacteristic> find(const std::string& servicePath, std::uint16_t uuid, bool forWrite)
    {
        std::lock_guard lock(mutex);
        const auto service = characteristics.find(servicePath);
        if (service == characteristics.end())
            return std::nullopt;
        // Takes the first characteristic with this UUID that can do what is asked, so one with the
        // same UUID but without the needed flag does not hide a later one. It is returned as a
        // copy, because services() may replace the cache as soon as the lock is gone.
        for (const CachedCharacteristic& c : service->second)
            if (c.uuid == uuid && (forWrite ? c.writable : c.notifiable))
                return c;
        return std::nullopt;
    }

    void report(const std::optional<DeviceChange>& change)
    {
        if (!change)
            return;
        std::lock_guard lock(handlerMutex);
        if (handler)
            handler(*change);
    }

    void deliver(const std::string& characteristic, const QByteArray& value)
    {
        // Held for the whole round of callbacks; unsubscribe() takes it to wait the round out.
        std::lock_guard hold(delivery);
        std::vector<Notification> targets;
        {
            // Callbacks are copied under mutex and called without it, so a callback can subscribe
            // or unsubscribe without locking itself out. One that is removed by an earlier
            // callback of the same round is still called in that round.
            std::lock_guard lock(mutex);
            for (const auto& [id, s] : subscriptions)
                if (s.characteristic == characteristic)
                    targets.push_back(s.callback);
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(value.constData());
        // The span points into value and is good only during the call; a callback that needs the
        // bytes later has to copy them.
        for (const Notification& callback : targets)
            callback(std::span<const std::uint8_t>(data, static_cast<std::size_t>(value.size())));
    }

    void interfacesAdded(const QDBusMessage& m)
    {
        if (m.arguments().size() < 2)
            return;
        // The arguments are the object's path and its new interfaces with their properties. Only
        // devices matter here; new services and characteristics are picked up by the next listing.
        const BluezInterfaces interfaces = qdbus_cast<BluezInterfaces>(m.arguments().at(1));
        if (interfaces.contains(kDevice))
            report(presence.update(m.arguments().at(0).value<QDBusObjectPath>().path().toStdString(),
                                   deviceProperties(interfaces.value(kDevice))));
    }

    void interfacesRemoved(const QDBusMessage& m)
    {
        if (m.arguments().size() < 2)
            return;
        if (m.arguments().at(1).toStringList().contains(kDevice))
            report(presence.removed(m.arguments().at(0).value<QDBusObjectPath>().path().toStdString()));
    }

    void propertiesChanged(const QDBusMessage& m)
    {
        if (m.arguments().size() < 2)
            return;
        // The arguments are the interface and its changed values; the object itself is the path
        // the signal came from. A changed Value on a characteristic is how BlueZ hands over a
        // notification, while a changed device goes to the presence tracker.
        const QString interface = m.arguments().at(0).toString();
        const QVariantMap changed = qdbus_cast<QVariantMap>(m.arguments().at(1));
        if (interface == kDevice)
            report(presence.update(m.path().toStdString(), deviceProperties(changed)));
        else if (interface == kCharacteristic && changed.contains(QStringLiteral("Value")))
            deliver(m.path().toStdString(), bytesOf(changed.value(QStringLiteral("Value"))));
    }

    // The service left the bus or came (back): what it had is gone, what it has is new.
    void ownerChanged(const QDBusMessage& m)
    {
        // The arguments are the name, its old owner and its new owner. A restart of BlueZ usually
        // comes as two signals: the first has an empty new owner and ends after serviceGone(), the
        // second names the new owner and goes on to list the devices.
        if (m.arguments().size() < 3 || m.arguments().at(0).toString() != kService)
            return;
        for (const DeviceChange& change : presence.serviceGone())
            report(change);
        if (m.arguments().at(2).toString().isEmpty())
            return;
        // Each device goes through update() and report(), so the handler hears of changes here,
        // unlike in seed(). The listing blocks the port's thread, and other signals wait until it
        // is done.
        if (const auto listing = list())
            for (const auto& [path, properties] : listing->allDevices)
                report(presence.update(path, properties));
    }

    void seed()
    {
        // Sets the starting point without reporting anything: it runs inside the constructor,
        // before start() can have set a handler.
        if (const auto listing = list())
            presence.reset(listing->allDevices);
    }
};

BluezGattPort::BluezGattPort() : bus_(std::make_unique<Bus>())
{
    Bus& b = *bus_;
    b.receiver = std::make_unique<SignalReceiver>();
    // Without an application object the port's thread would take no signals.
    if (!QCoreApplication::instance())
        return;
    // list() decodes BlueZ's reply into these types, so they have to be registered before the
    // first listing.
    qDBusRegisterMetaType<BluezInterfaces>();
    qDBusRegisterMetaType<BluezObjects>();
    // The object's address in hexadecimal keeps the names of ports alive at the same time apart: a
    // port at 0x1f0 gets "kestrova-bluez-1f0".
    b.name = QStringLiteral("kestrova-bluez-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    // The address is read on every start: the bus library keeps the first one it saw.
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    b.connection = address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, b.name)
                                     : QDBusConnection::connectToBus(address, b.name);

    // The lambdas hold a reference to the Bus, which lives on the heap and is freed only after the
    // destructor has ended the thread that calls them.
    b.receiver->onInterfacesAdded = [&b](const QDBusMessage& m) { b.interfacesAdded(m); };
    b.receiver->onInterfacesRemoved = [&b](const QDBusMessage& m) { b.interfacesRemoved(m); };
    b.receiver->onPropertiesChanged = [&b](const QDBusMessage& m) { b.propertiesChanged(m); };
    b.receiver->onOwnerChanged = [&b](const QDBusMessage& m) { b.ownerChanged(m); };
    b.thread.setObjectName(QStringLiteral("bluez"));
    // The receiver's thread decides where its slots run, so it moves before any signal is
    // connected.
    b.receiver->moveToThread(&b.thread);
    b.thread.start();
    if (!b.connection.isConnected())
        return;

    SignalReceiver* r = b.receiver.get();
    // Signals are taken from the service's owner only; the path is any of its objects.
    b.connection.connect(kService, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesAdded"), r,
                         SLOT(interfacesAdded(QDBusMessage)));
    b.connection.connect(kService, QStringLiteral("/"), kObjectManager, QStringLiteral("InterfacesRemoved"), r,
                         SLOT(interfacesRemoved(QDBusMessage)));
    // The empty path matches every object, as each device and characteristic sends this signal
    // from its own path.
    b.connection.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), r,
                         SLOT(propertiesChanged(QDBusMessage)));
    // The bus itself sends this signal; the argument match limits it to changes of BlueZ's name.
    b.connection.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                         QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                         QStringList{kService}, QString(), r, SLOT(ownerChanged(QDBusMessage)));
    // Comes after the connects so that a change during the listing is queued and not lost. It runs
    // on the port's thread, the only one to touch presence, and the constructor waits for it, for
    // as long as the listing takes.
    QMetaObject::invokeMethod(r, [&b] { b.seed(); }, Qt::BlockingQueuedConnection);
}

BluezGattPort::~BluezGattPort()
{
    Bus& b = *bus_;
    // The order matters: the handler goes first so that no more changes are reported,
    // subscriptions end while the thread and the connection still work, and the receiver is
    // deleted only once its thread has finished. The port must not be destroyed from one of its
    // own callbacks, since the thread cannot wait for itself.
    stop();
    std::vector<int> left;
    {
        std::lock_guard lock(b.mutex);
        // The ids are gathered first because unsubscribe() locks the same mutex and erases from
        // the map being walked.
        for (const auto& [id, s] : b.subscriptions)
            left.push_back(id);
    }
    for (int id : left)
        unsubscribe(id);
    b.thread.quit();
    b.thread.wait();
    b.receiver.reset();
    // Lets go of this handle before the name is dropped. The name is empty if the constructor
    // returned before making a connection.
    b.connection = QDBusConnection(QString());
    if (!b.name.isEmpty())
        QDBusConnection::disconnectFromBus(b.name);
}

std::vector<BluetoothDeviceInfo> BluezGattPort::devices()
{
    std::vector<BluetoothDeviceInfo> list;
    // Without an answer from BlueZ the list is empty, just as with no paired mouse; state() tells
    // which it is. The second field is true for a mouse that is not connected or whose services
    // are not resolved yet.
    if (const auto listing = bus_->list())
        for (const auto& [path, device] : listing->mice)
            list.push_back(BluetoothDeviceInfo{device.address, !device.usable()});
    return list;
}

std::vector<GattService> BluezGattPort::services()
{
    // The blocking call is made before mutex is taken, so deliver() is not held up on the port's
    // thread while BlueZ answers.
    const auto listing = bus_->list();
    std::map<std::string, std::vector<CachedCharacteristic>> cache;
    std::vector<GattService> found;
    if (listing) {
        for (const Listing::Service& s : listing->services) {
            // at() finds the device because reduce() keeps a service only if its device is among
            // the mice.
            const Listing::Device& device = listing->mice.at(s.devicePath);
            GattService service{s.objectPath, device.address, device.ids.vendorId, device.ids.productId, {}};
            for (const CachedCharacteristic& c : s.characteristics)
                service.characteristics.push_back(GattCharacteristic{c.uuid, c.writable, c.notifiable});
            cache[s.objectPath] = s.characteristics;
            found.push_back(std::move(service));
        }
    }
    std::lock_guard lock(bus_->mutex);
    // The cache is replaced as a whole, so paths of a mouse that has gone do not linger. A failed
    // listing empties it, and the next write() or subscribe() then lists again.
    bus_->characteristics = std::move(cache);
    return found;
}

bool BluezGattPort::write(const std::string& servicePath, std::uint16_t uuid, std::span<const std::uint8_t> value)
{
    // 1 to 996 bytes pass; an empty value or one of 997 bytes is refused before BlueZ is asked.
    if (value.empty() || value.size() > kLargestValue)
        return false;
    auto c = bus_->find(servicePath, uuid, true);
    if (!c) {
        // A miss refreshes the cache once, so callers need not call services() first and a mouse
        // that has just connected is found.
        services();
        c = bus_->find(servicePath, uuid, true);
    }
    if (!c)
        return false;
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
    // With "request" the mouse has to acknowledge the write; with "command" it does not, so true
    // then means only that BlueZ took the value.
    const QVariantMap options{{QStringLiteral("type"), c->writeRequest ? QStringLiteral("request") : QStringLiteral("command")}};
    return bus_->callCharacteristic(c->objectPath, QStringLiteral("WriteValue"), {bytes, options}, kGattWriteTimeout);
}

int BluezGattPort::subscribe(const std::string& servicePath, std::uint16_t uuid, Notification callback)
{
    Bus& b = *bus_;
    if (!callback)
        return 0;
    auto c = b.find(servicePath, uuid, false);
    if (!c) {
        // As in write(), one fresh listing is tried before giving up.
        services();
        c = b.find(servicePath, uuid, false);
    }
    if (!c)
        return 0;
    bool notifying = false;
    {
        // BlueZ keeps one notification session per client and characteristic, so only the first
        // subscription to a characteristic starts it and later ones share it. The lock is released
        // before StartNotify, which may block.
        std::lock_guard lock(b.mutex);
        notifying = std::any_of(b.subscriptions.begin(), b.subscriptions.end(),
                                [&](const auto& s) { return s.second.characteristic == c->objectPath; });
    }
    if (!notifying && !b.callCharacteristic(c->objectPath, QStringLiteral("StartNotify"), {}, kBluezCallTimeout))
        return 0;
    std::lock_guard lock(b.mutex);
    const int id = b.nextRegistration++;
    b.subscriptions.emplace(id, Bus::Subscription{c->objectPath, std::move(callback)});
    return id;
}

void BluezGattPort::unsubscribe(int registration)
{
    Bus& b = *bus_;
    std::string characteristic;
    bool last = false;
    {
        std::lock_guard lock(b.mutex);
        const auto found = b.subscriptions.find(registration);
        // An id that is unknown or already removed, or the 0 of a failed subscribe(), is ignored.
        if (found == b.subscriptions.end())
            return;
        characteristic = found->second.characteristic;
        b.subscriptions.erase(found);
        // Evaluated after the erase. With two subscriptions to one characteristic, removing the
        // first gives false and keeps the session; removing the second gives true and stops it.
        last = std::none_of(b.subscriptions.begin(), b.subscriptions.end(),
                            [&](const auto& s) { return s.second.characteristic == characteristic; });
    }
    // The link may be gone already, and the service's notification session with it.
    if (last)
        b.callCharacteristic(characteristic, QStringLiteral("StopNotify"), {}, kBluezCallTimeout);
    // A notification being handed on ends first; from inside one there is nothing to wait for.
    if (QThread::currentThread() != &b.thread) {
        // Erasing the entry is not enough, as deliver() may already have copied the callback. Once
        // this lock has been had, that round is over and the caller may free what the callback
        // uses.
        const std::lock_guard wait(b.delivery);
    }
}

bool BluezGattPort::start(Handler handler)
{
    std::lock_guard lock(bus_->handlerMutex);
    // Replaces any earlier handler, and is kept even when the result is false for want of a bus.
    bus_->handler = std::move(handler);
    return bus_->connection.isConnected();
}

void BluezGattPort::stop()
{
    std::lock_guard lock(bus_->handlerMutex);
    // Once this returns, no handler is running and none will be called until the next start().
    bus_->handler = nullptr;
}

// Goes from the outermost requirement to the innermost and returns the first that is not met. The
// checks after the bus check share one listing, so they describe the same moment.
BluezState BluezGattPort::state()
{
    if (!bus_->connection.isConnected())
        return BluezState::NoSystemBus;
    const auto listing = bus_->list();
    // A timeout or an error reply ends up here too, not only a missing service.
    if (!listing)
        return BluezState::NoBluetoothService;
    if (listing->adapters == 0)
        return BluezState::NoAdapter;
    // One powered adapter is enough: with two adapters and one switched off, the checks go on.
    if (listing->poweredAdapters == 0)
        return BluezState::AdapterOff;
    if (listing->mice.empty())
        return BluezState::MouseNotPaired;
    // One mouse that passes is enough, so a second paired mouse that is switched off does not hide
    // a connected one.
    const auto any = [&](auto test) { return std::any_of(listing->mice.begin(), listing->mice.end(), test); };
    if (!any([](const auto& m) { return m.second.connected; }))
        return BluezState::MouseNotConnected;
    if (!any([](const auto& m) { return m.second.usable(); }))
        return BluezState::ServicesNotResolved;
    bool write = false;
    bool notify = false;
    for (const Listing::Service& s : listing->services)
        for (const CachedCharacteristic& c : s.characteristics) {
            // The two characteristics may belong to different services, but each needs its
            // matching flag: a notify characteristic that lacks "notify" leaves the state at
            // NoMouseService.
            write = write || (c.uuid == kGattWriteCharacteristic && c.writable);
            notify = notify || (c.uuid == kGattNotifyCharacteristic && c.notifiable);
        }
    return write && notify ? BluezState::Ready : BluezState::NoMouseService;
}

} // namespace kestrova

#include "bluez_gatt_port.moc"
