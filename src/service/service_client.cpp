/*
 * Calls the running program's mouse object over the session bus and turns each answer into a value
 * or a CallFailure. ifRunning yields a client only when the service's name has an owner. The
 * methods then send through call, or through a GetAll message in state, and wait for the reply;
 * error replies and answers that cannot be read end in failureOf. The three applies share
 * applyCall and the rule methods share rulesOf. Only waitForConnection runs an event loop, because
 * it has to receive a signal.
 */
#include "service/service_client.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "service/bus_types.h"
#include "service/service_names.h"

namespace kestrova::service {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A value that is missing gives an empty list, not an error.
std::vector<std::string> strings(const QVariant& v)
{
    std::vector<std::string> out;
    for (const QString& s : v.toStringList())
        out.push_back(s.toStdString());
    return out;
}

// Also used for replies that succeeded but whose contents could not be read. These have no error
// name, so error stays empty and the message is filled in below; a real error reply keeps its own
// text, even an empty one.
CallFailure failureOf(const QDBusMessage& reply)
{
    CallFailure f;
    f.name = reply.errorName().toStdString();
    f.error = errorOfName(f.name);
    f.message = reply.errorMessage().toStdString();
    if (f.message.empty() && reply.type() != QDBusMessage::ErrorMessage)
        f.message = "the program's answer could not be read";
    return f;
}

// QtDBus delivers compound types as a QDBusArgument still to be unpacked, and simple ones as plain
// values, so both forms are tried. An index past the end gives an invalid QVariant and so nothing.
template <class T>
std::optional<T> argument(const QDBusMessage& reply, int index)
{
    const QVariant v = reply.arguments().value(index);
    if (v.canConvert<QDBusArgument>())
        return qdbus_cast<T>(v.value<QDBusArgument>());
    if (v.canConvert<T>())
        return v.value<T>();
    return std::nullopt;
}

// Ends a local event loop when the mouse object announces a connection that takes reports.
class ConnectionWatch : public QObject {
    Q_OBJECT
public:
    explicit ConnectionWatch(QEventLoop& loop) : loop_(loop) {}
public slots:
    // The parameters must match the signature of PropertiesChanged, or the bus connection cannot
    // be made. A change that does not mention ActiveConnection, or that empties it, reads as an
    // empty string and leaves the loop running.
    void changed(const QString&, const QVariantMap& values, const QStringList&)
    {
        if (!values.value(qs(propertyName(MouseProperty::ActiveConnection))).toString().isEmpty())
            loop_.quit();
    }

private:
    // Held by reference, so the loop has to be declared before the watch and outlive it.
    QEventLoop& loop_;
};

// A session with a bus names it, or has it in its runtime folder; without either the tool does
// not let the bus library start one (autolaunch) only to find no program there.
bool sessionBusNamed()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // With XDG_RUNTIME_DIR set to /run/user/1000 this looks for /run/user/1000/bus. Only the
    // path's existence is tested; whether a bus answers there shows when connecting.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus"));
}

} // namespace

std::optional<ServiceClient> ServiceClient::ifRunning(std::chrono::milliseconds callLimit)
{
    if (!sessionBusNamed())
        return std::nullopt;
    // Before the connection's thread starts reading messages: registering types while it
    // demarshals one is a race (under load, Qt then warns of "an invalid type").
    registerBusTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return std::nullopt;
    // The question is itself a bus call that can fail, so the reply's validity is checked before
    // its value. Either way the caller just gets no client.
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(qs(kBusName));
    if (!owned.isValid() || !owned.value())
        return std::nullopt;
    return ServiceClient(bus, callLimit);
}

ServiceClient::ServiceClient(QDBusConnection bus, std::chrono::milliseconds callLimit)
    : bus_(std::move(bus)), timeoutMs_(static_cast<int>(callLimit.count()))
{
    // The constructor is public and can be reached without ifRunning, so the types are registered
    // here as well.
    registerBusTypes();
}

// A call that runs into the time limit comes back as an error message, like a refusal by the
// program, so callers need only test the reply's type. QDBus::Block handles no events while it
// waits.
QDBusMessage ServiceClient::call(const QString& method, const QVariantList& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(qs(kBusName), qs(kMousePath), qs(kInterface), method);
    m.setArguments(args);
    return bus_.call(m, QDBus::Block, timeoutMs_);
}

CallOutcome<MouseState> ServiceClient::state()
{
    QDBusMessage m = QDBusMessage::createMethodCall(qs(kBusName), qs(kMousePath),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("GetAll"));
    m << qs(kInterface);
    const QDBusMessage reply = bus_.call(m, QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failureOf(reply);
    const auto map = argument<QVariantMap>(reply, 0);
    if (!map)
        return failureOf(reply);
    // A property the map does not hold gives an invalid QVariant, which the conversions below turn
    // into an empty string or list, 0 or false.
    auto value = [&](MouseProperty p) { return map->value(qs(propertyName(p))); };
    MouseState s;
    s.connections = strings(value(MouseProperty::Connections));
    s.activeConnection = value(MouseProperty::ActiveConnection).toString().toStdString();
    s.batteryLevel = value(MouseProperty::BatteryLevel).toInt();
    s.charging = value(MouseProperty::Charging).toBool();
    s.settingsWritable = value(MouseProperty::SettingsWritable).toBool();
    s.settingsRefusal = value(MouseProperty::SettingsRefusal).toString().toStdString();
    s.bluetooth = value(MouseProperty::Bluetooth).toString().toStdString();
    s.profiles = strings(value(MouseProperty::Profiles));
    s.selectedProfile = value(MouseProperty::SelectedProfile).toString().toStdString();
    return s;
}

// Subscribes, asks for the state, waits for the signal or the limit, then asks again. The limit
// covers the event loop alone: with a call limit of 5 seconds and a limit of 3, the two state
// calls can bring the whole to about 13 seconds.
bool ServiceClient::waitForConnection(std::chrono::milliseconds limit)
{
    QEventLoop loop;
    ConnectionWatch watch(loop);
    bus_.connect(qs(kBusName), qs(kMousePath), QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("PropertiesChanged"), &watch, SLOT(changed(QString, QVariantMap, QStringList)));
    // Asked after subscribing, so that a connection that comes in between is not missed.
    auto now = state();
    if (const auto* s = std::get_if<MouseState>(&now); s && !s->activeConnection.empty())
        return true;
    bool connected = false;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    // The loop ends the same way for the signal and for the timer, so a fresh state decides which
    // it was. It also catches a connection that has gone again since the signal; a failed call
    // counts as not connected.
    now = state();
    if (const auto* s = std::get_if<MouseState>(&now))
        connected = !s->activeConnection.empty();
    bus_.disconnect(qs(kBusName), qs(kMousePath), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), &watch, SLOT(changed(QString, QVariantMap, QStringList)));
    return connected;
}

// On success argument 0 holds the groups that were sent, and notSent stays empty. Groups that
// cannot be read turn even a successful reply into a failure, so that no apply is reported without
// knowing what it did.
CallOutcome<ApplyResult> ServiceClient::applyCall(const QString& method, const QVariantList& args)
{
    const QDBusMessage reply = call(method, args);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        const auto groups = argument<BusGroups>(reply, 0);
        const auto sent = groups ? fromBus(*groups) : std::nullopt;
        if (!sent)
            return failureOf(reply);
        ApplyResult result;
        result.sent = *sent;
        return result;
    }
    // Here unreadable or absent groups only leave the lists empty, so the error's name and message
    // still reach the caller. Argument 0 is the message, which is why the groups start at 1.
    CallFailure f = failureOf(reply);
    // An apply's error carries the groups after its message.
    if (const auto sent = argument<BusGroups>(reply, 1))
        f.apply.sent = fromBus(*sent).value_or(std::vector<GroupDelivery>{});
    if (const auto notSent = argument<BusGroups>(reply, 2))
        f.apply.notSent = fromBus(*notSent).value_or(std::vector<GroupDelivery>{});
    return f;
}

CallOutcome<ApplyResult> ServiceClient::apply() { return applyCall(QStringLiteral("Apply"), {}); }

CallOutcome<ApplyResult> ServiceClient::applyProfileFile(const std::string& absolutePath)
{
    // The path travels as text and the program need not share the caller's working directory, so a
    // relative one could name another file.
    return applyCall(QStringLiteral("ApplyProfileFile"), {QString::fromStdString(absolutePath)});
}

CallOutcome<ApplyResult> ServiceClient::selectProfile(const std::string& name)
{
    return applyCall(QStringLiteral("SelectProfile"), {QString::fromStdString(name)});
}

CallOutcome<std::vector<std::uint8_t>> ServiceClient::readBack()
{
    const QDBusMessage reply = call(QStringLiteral("ReadBack"), {});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        CallFailure f = failureOf(reply);
        // A failed read-back lists the groups without an answer after its message, as plain
        // strings rather than as the groups of an apply.
        f.groups = strings(reply.arguments().value(1));
        return f;
    }
    const QByteArray bytes = reply.arguments().value(0).toByteArray();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

CallOutcome<std::string> ServiceClient::setButton(const std::string& profile, std::uint32_t slot,
                                                  const std::string& function)
{
    // The slot is not checked here; it goes out as an unsigned 32-bit number, and a refusal comes
    // back as a named error.
    const QDBusMessage reply = call(QStringLiteral("SetButton"),
                                    {QString::fromStdString(profile), slot, QString::fromStdString(function)});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failureOf(reply);
    return reply.arguments().value(0).toString().toStdString();
}

CallOutcome<std::vector<MacroSummary>> ServiceClient::macros()
{
    const QDBusMessage reply = call(QStringLiteral("ListMacros"), {});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failureOf(reply);
    const auto list = argument<BusMacros>(reply, 0);
    if (!list)
        return failureOf(reply);
    std::vector<MacroSummary> out;
    for (const BusMacro& m : *list)
        out.push_back({m.name.toStdString(), m.actionCount, m.size});
    return out;
}

CallOutcome<std::string> ServiceClient::importMacro(const std::string& absolutePath)
{
    const QDBusMessage reply = call(QStringLiteral("ImportMacro"), {QString::fromStdString(absolutePath)});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failureOf(reply);
    return reply.arguments().value(0).toString().toStdString();
}

CallOutcome<std::string> ServiceClient::exportMacro(const std::string& name, const std::string& absolutePath)
{
    const QDBusMessage reply =
        call(QStringLiteral("ExportMacro"), {QString::fromStdString(name), QString::fromStdString(absolutePath)});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failureOf(reply);
    return reply.arguments().value(0).toString().toStdString();
}

namespace {

// Listing, adding and removing all answer with the whole rule list, so one reader serves the
// three. It takes the full argument list, not one argument.
CallOutcome<AppRules> rulesOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        return failureOf(reply);
    if (std::optional<AppRules> rules = rulesFromBus(reply.arguments()))
        return *std::move(rules);
    return failureOf(reply);
}

} // namespace

CallOutcome<AppRules> ServiceClient::rules() { return rulesOf(call(QStringLiteral("ListRules"), {})); }

CallOutcome<AppRules> ServiceClient::addRule(const std::string& appId, const std::string& profile)
{
    return rulesOf(call(QStringLiteral("AddRule"), {QString::fromStdString(appId), QString::fromStdString(profile)}));
}

CallOutcome<AppRules> ServiceClient::removeRule(std::size_t position)
{
    // The cast fixes the type on the bus: a size_t would go out as a 64-bit number on 64-bit
    // platforms, which is a different D-Bus signature.
    return rulesOf(call(QStringLiteral("RemoveRule"), {QVariant::fromValue(static_cast<uint>(position))}));
}

} // namespace kestrova::service

#include "service_client.moc"
