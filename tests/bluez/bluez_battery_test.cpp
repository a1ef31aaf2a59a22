// The battery provider against the BlueZ stand-in: registered on the mouse's adapter when the
// adapter offers the battery provider manager, serving the mouse's level as BlueZ reads it, and
// said once in the log when the manager is not there.

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <chrono>

#include "bluez_fixture.h"
#include "connection/bluez/bluez_battery_provider.h"
#include "mouse_on_bus.h"

namespace kestrova::test {
namespace {

using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;

// Runs the test thread's events (the provider's bus replies come through them) until done holds.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    // The limit runs on the steady clock, so a change of the computer's time can neither stretch
    // nor cut it.
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns true without
    // running any events.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Without WaitForMoreEvents this returns as soon as nothing is pending, so the loop polls;
        // the 20 ms keep a steady stream of events from holding off the next look at done and the
        // deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class BluezBattery : public BluezFixture {
protected:
    // A call to the provider as BlueZ makes it, answered while the test thread runs its events.
    QDBusMessage askProvider(BluezBatteryProvider& provider, const QString& path, const QString& interface,
                             const QString& method, const QVariantList& args = {})
    {
        // The call goes to the unique bus name of the provider's connection, so the provider needs
        // no well-known name to be reached.
        QDBusMessage m = QDBusMessage::createMethodCall(provider.connection().baseService(), path, interface, method);
        m.setArguments(args);
        // A blocking call would hold up the very thread whose events let the provider answer, and
        // would end in a timeout.
        QDBusPendingCall pending = standIn().bus().asyncCall(m, 5000);
        // The result is not looked at here: a call still unfinished gives a message that is not a
        // ReplyMessage, which the callers' assertions on the type catch.
        spinUntil([&] { return pending.isFinished(); });
        return pending.reply();
    }
    std::vector<QString> logged;
};

TEST_F(BluezBattery, RegistersOnTheMousesAdapterAndServesItsLevel)
{
    standIn().offerBatteryProviderManager();
    const MouseObjects mouse = standIn().addDevice(kMouseAddress, kMouseModalias, true);
    MouseOnBus bridge(standIn(), mouse);
    // The log callback writes into the fixture, which outlives the provider, a local of the test
    // body.
    BluezBatteryProvider provider([this](const QString& line) { logged.push_back(line); });

    provider.setLevel(40);
    ASSERT_TRUE(spinUntil([&] { return provider.registered(); }));
    EXPECT_EQ(provider.devicePath(), mouse.device);
    ASSERT_TRUE(bridge.waitForCalls(QStringLiteral("/org/bluez/hci0"), QStringLiteral("RegisterBatteryProvider"), 1));

    const QDBusMessage objects = askProvider(provider, QLatin1String(BluezBatteryProvider::kProviderPath),
                                             QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                             QStringLiteral("GetManagedObjects"));
    ASSERT_EQ(objects.type(), QDBusMessage::ReplyMessage) << objects.errorMessage().toStdString();
    // The reply nests object path, interface name and property map, the same shape as Objects.
    const Objects served = qdbus_cast<Objects>(objects.arguments().at(0));
    ASSERT_EQ(served.size(), 1);
    const QVariantMap battery = served.first().value(QStringLiteral("org.bluez.BatteryProvider1"));
    EXPECT_EQ(served.firstKey().path(), QLatin1String(BluezBatteryProvider::kBatteryPath));
    EXPECT_EQ(battery.value(QStringLiteral("Percentage")).toInt(), 40);
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(battery.value(QStringLiteral("Device"))).path(), mouse.device);

    // A level other than the registered 40 shows that Get reads the current value.
    provider.setLevel(35);
    const QDBusMessage percentage =
        askProvider(provider, QLatin1String(BluezBatteryProvider::kBatteryPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"), {QStringLiteral("org.bluez.BatteryProvider1"), QStringLiteral("Percentage")});
    ASSERT_EQ(percentage.type(), QDBusMessage::ReplyMessage) << percentage.errorMessage().toStdString();
    // Properties.Get returns its value inside a D-Bus variant, so that wrapper comes off before
    // the number is read.
    EXPECT_EQ(qdbus_cast<QDBusVariant>(percentage.arguments().at(0)).variant().toInt(), 35);

    // The mouse leaves Bluetooth: the provider goes.
    provider.setLevel(std::nullopt);
    // This wait blocks the test thread without running its events; the bridge records the call on
    // its own thread.
    EXPECT_TRUE(bridge.waitForCalls(QStringLiteral("/org/bluez/hci0"), QStringLiteral("UnregisterBatteryProvider"), 1));
    EXPECT_FALSE(provider.registered());
    EXPECT_TRUE(logged.empty());
}

TEST_F(BluezBattery, WithoutTheManagerNothingIsRegisteredAndTheLogHearsOnce)
{
    standIn().addDevice(kMouseAddress, kMouseModalias, true);
    BluezBatteryProvider provider([this](const QString& line) { logged.push_back(line); });
    provider.setLevel(40);
    // Waiting for busy() to clear as well matters: otherwise the check further down could see the
    // first attempt still running and take it for a second.
    ASSERT_TRUE(spinUntil([&] { return !logged.empty() && !provider.busy(); }));
    EXPECT_FALSE(provider.registered());
    EXPECT_NE(logged.front().indexOf(QStringLiteral("/org/bluez/hci0")), -1) << logged.front().toStdString();

    // A changed level, a mouse that leaves and one that comes back are each a possible reason to
    // try again; none may start an attempt or add a log line.
    provider.setLevel(39);
    provider.setLevel(std::nullopt);
    provider.setLevel(38);
    EXPECT_FALSE(provider.busy()) << "no second attempt";
    EXPECT_EQ(logged.size(), 1u);
}

} // namespace
} // namespace kestrova::test
