/*
 * Connects the simulated mouse to the mock's characteristics. Each method call the mock announces
 * arrives on a separate thread, is recorded in calls_ under mutex_, and, if it writes to the
 * mouse's write characteristic, is passed on to the mouse. The mouse's notifications go the other
 * way, as value changes on the notify characteristic. The thread lets this go on while a test
 * blocks in waitFor() or runs another program.
 */
#include "mouse_on_bus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QVariantMap>

#include <algorithm>

namespace kestrova::test {

namespace {

QVariant unwrapped(const QVariant& v)
{
    return v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
}

// QtDBus may hand over a value decoded or as a QDBusArgument still to be read, so both forms are
// handled.
QByteArray bytesOf(const QVariant& v)
{
    const QVariant inner = unwrapped(v);
    if (inner.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QByteArray>(inner.value<QDBusArgument>());
    return inner.toByteArray();
}

QVariantMap mapOf(const QVariant& v)
{
    const QVariant inner = unwrapped(v);
    if (inner.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QVariantMap>(inner.value<QDBusArgument>());
    return inner.toMap();
}

// The outer variant is not unwrapped here; bytesOf() and mapOf() do that for the elements.
QVariantList listOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QVariantList>(v.value<QDBusArgument>());
    return v.toList();
}

} // namespace

MouseOnBus::MouseOnBus(BluezStandIn& standIn, MouseObjects objects) : standIn_(standIn), objects_(std::move(objects))
{
    mouse.setBluetooth(true);
    mouse.addObserver(*this);
    // The callback is set before the thread starts, so no call can find it missing.
    receiver_.onCall = [this](const QDBusMessage& m) { called(m); };
    // Slots run on the thread their object belongs to; left on the test thread, the receiver would
    // get nothing while a test blocks.
    receiver_.moveToThread(&thread_);
    thread_.start();
    // The empty path matches the signal from every object of the service.
    standIn_.bus().connect(QStringLiteral("org.bluez"), QString(), QStringLiteral("org.freedesktop.DBus.Mock"),
                           QStringLiteral("MethodCalled"), &receiver_, SLOT(methodCalled(QDBusMessage)));
    // A round trip through the bus daemon: the match is in place before the test goes on.
    standIn_.bus().interface()->isServiceRegistered(QStringLiteral("org.bluez"));
    // The blocking call returns only once the new thread's event loop has run it, so the receiver
    // is known to be working.
    QMetaObject::invokeMethod(&receiver_, [] {}, Qt::BlockingQueuedConnection);
}

// The order matters: the signal is cut off first, then the thread is ended and waited for, and the
// observer goes last, when called() can no longer be using the mouse.
MouseOnBus::~MouseOnBus()
{
    standIn_.bus().disconnect(QStringLiteral("org.bluez"), QString(), QStringLiteral("org.freedesktop.DBus.Mock"),
                              QStringLiteral("MethodCalled"), &receiver_, SLOT(methodCalled(QDBusMessage)));
    thread_.quit();
    thread_.wait();
    mouse.removeObserver(*this);
}

void MouseOnBus::called(const QDBusMessage& m)
{
    if (m.arguments().size() < 2)
        return;
    BusCall call{m.path(), m.arguments().at(0).toString(), {}, {}};
    if (call.method == QStringLiteral("WriteValue")) {
        const QVariantList args = listOf(m.arguments().at(1));
        if (!args.isEmpty())
            call.value = bytesOf(args.at(0));
        if (args.size() > 1)
            call.writeType = mapOf(args.at(1)).value(QStringLiteral("type")).toString();
    }
    {
        // The lock covers just the append. The mouse's reaction can lead to a blocking bus call,
        // which must not keep readers of calls_ waiting.
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    changed_.notify_all();
    // The call is recorded before it is delivered, so a test woken by waitForCalls() may run
    // before the mouse has handled the write.
    if (call.method == QStringLiteral("WriteValue") && call.path == objects_.write) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(call.value.constData());
        mouse.deliver(SimLink{Link::Bluetooth, -1}, ConstBytes(data, static_cast<std::size_t>(call.value.size())));
    }
}

void MouseOnBus::bluetoothNotification(const std::vector<std::uint8_t>& value)
{
    standIn_.notify(objects_.notify,
                    QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size())));
}

std::vector<BusCall> MouseOnBus::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<BusCall> MouseOnBus::calls(const QString& path, const QString& method) const
{
    std::vector<BusCall> some;
    for (const BusCall& c : calls())
        if (c.path == path && c.method == method)
            some.push_back(c);
    return some;
}

// The condition runs with mutex_ held, so it must use the list it is given; calling calls() would
// take the same lock again. It is also tested at once, so earlier calls count.
bool MouseOnBus::waitFor(const std::function<bool(const std::vector<BusCall>&)>& done, std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return done(calls_); });
}

// The count is a minimum over everything recorded since construction or the last clear().
bool MouseOnBus::waitForCalls(const QString& path, const QString& method, std::size_t count,
                              std::chrono::milliseconds limit)
{
    return waitFor(
        [&](const std::vector<BusCall>& calls) {
            return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const BusCall& c) {
                       return c.path == path && c.method == method;
                   })) >= count;
        },
        limit);
}

void MouseOnBus::clear()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}

} // namespace kestrova::test
