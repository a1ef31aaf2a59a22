/*
 * Serves a mouse object and its object-manager root on the session bus and turns method calls into
 * calls on the host. Messages pass from handleMessage to dispatch on the UI thread and on to the
 * handler for their interface; replies and signals leave through send, which drops them while
 * there is no bus. Property changes are found by comparing the host's state with the copy last
 * announced. Work that ends later comes back to the UI thread by a queued call before it answers.
 * When the bus is lost the objects are withdrawn, and the socket's folder, if known, is watched
 * until start can run on a new connection.
 */
#include "service/mouse_service.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <array>
#include <utility>

#include "profiles/profile_file.h"
#include "service/bus_address.h"
#include "service/bus_types.h"
#include "service/service_interface_xml.h"
#include "service/service_names.h"

namespace kestrova::service {

namespace {

constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kObjectManagerInterface[] = "org.freedesktop.DBus.ObjectManager";
constexpr char kIntrospectableInterface[] = "org.freedesktop.DBus.Introspectable";
// Standard error names for calls turned away before they reach the host; the host's own refusals
// take theirs from errorName.
constexpr char kInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr char kUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr char kUnknownProperty[] = "org.freedesktop.DBus.Error.UnknownProperty";
constexpr char kPropertyReadOnly[] = "org.freedesktop.DBus.Error.PropertyReadOnly";
// What the bus library tells its own connection when the bus has gone.
constexpr char kLocalPath[] = "/org/freedesktop/DBus/Local";
constexpr char kLocalInterface[] = "org.freedesktop.DBus.Local";

// A bus's socket can be there a moment before the bus takes connections on it.
constexpr int kTriesPerChange = 5;
// Waited after each failed try. Five tries have four pauses between them, so one change in the
// folder is followed up for about 4 seconds, plus the time the attempts themselves take.
constexpr std::chrono::milliseconds kRetryPause{1000};

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QStringList qs(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& s : list)
        out.push_back(QString::fromStdString(s));
    return out;
}

// The interface element of the installed introspection file, which the objects serve as it is.
QString interfaceXml()
{
    const QString xml = QString::fromUtf8(kInterfaceXml);
    const qsizetype from = xml.indexOf(QLatin1String("<interface"));
    const qsizetype to = xml.lastIndexOf(QLatin1String("</interface>"));
    // 12 is the length of the closing tag, so the cut ends just behind it: with from 40 and to
    // 500, 472 characters are taken. If either tag is missing the result is empty.
    return from < 0 || to < 0 ? QString() : xml.mid(from, to - from + 12) + QLatin1Char('\n');
}

constexpr char kObjectManagerXml[] = R"xml(<interface name="org.freedesktop.DBus.ObjectManager">
    <method name="GetManagedObjects">
      <arg name="objects" type="a{oa{sa{sv}}}" direction="out"/>
    </method>
    <signal name="InterfacesAdded">
      <arg name="object" type="o"/>
      <arg name="interfaces" type="a{sa{sv}}"/>
    </signal>
    <signal name="InterfacesRemoved">
      <arg name="object" type="o"/>
      <arg name="interfaces" type="as"/>
    </signal>
  </interface>
)xml";

// The node element is left open; dispatch adds the path's own part, the standard interfaces and
// the closing tag.
constexpr char kNodeStart[] = R"xml(<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  )xml";

constexpr char kStandardInterfacesXml[] = R"xml(  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s"/>
      <arg name="changed_properties" type="a{sv}"/>
      <arg name="invalidated_properties" type="as"/>
    </signal>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect">
      <arg name="xml_data" type="s" direction="out"/>
    </method>
  </interface>
)xml";

// value() yields an invalid variant for an index that is not there, so a missing argument reads as
// an empty string instead of being an access out of range.
QString firstString(const QDBusMessage& m, int index = 0) { return m.arguments().value(index).toString(); }

// Null when the outcome holds a value, so a handler can test and use the failure in one if. The
// pointer leads into the outcome and is good only while that lives.
template <class T>
const Failure* failureOf(const Outcome<T>& outcome)
{
    return std::get_if<Failure>(&outcome);
}

} // namespace

// The host is used for as long as the service runs and must outlive it. The bus types are
// registered here, before start can send a message that carries one.
MouseService::MouseService(MouseHost& host, Log log) : host_(host), log_(std::move(log)) { registerBusTypes(); }

MouseService::~MouseService() { stop(); }

// Exports the objects first and asks for the name last, so a client that sees the name appear
// finds the objects in place. Without a connection or an export it logs and leaves bus_ empty,
// which the other methods take as not being on a bus. tryBusAgain calls it again with a new
// connection.
void MouseService::start(QDBusConnection bus)
{
    if (!bus.isConnected()) {
        log_(QStringLiteral("no session bus (%1): the program runs without its D-Bus service")
                 .arg(bus.lastError().message()));
        return;
    }
    bus_ = bus;
    // The library raises this signal itself, not a bus client, so the sender is left empty.
    // leaveBus must repeat the same arguments to undo the connection.
    bus.connect(QString(), QLatin1String(kLocalPath), QLatin1String(kLocalInterface), QStringLiteral("Disconnected"),
                this, SLOT(busLost()));
    // The baseline for stateChanged: the values announced below are not announced again until they
    // differ.
    shown_ = host_.state();
    // SubPath brings calls for paths below the root here too, mouse0 among them, so one
    // registration serves both objects; handleMessage turns the other paths away.
    registered_ = bus.registerVirtualObject(qs(kRootPath), this, QDBusConnection::SubPath);
    if (!registered_) {
        log_(QStringLiteral("the D-Bus service's objects could not be exported: the program runs without it"));
        bus_.reset();
        return;
    }
    QDBusMessage added = QDBusMessage::createSignal(qs(kRootPath), QLatin1String(kObjectManagerInterface),
                                                    QStringLiteral("InterfacesAdded"));
    added << QVariant::fromValue(QDBusObjectPath(qs(kMousePath)))
          << QVariant::fromValue(InterfaceProperties{{qs(kInterface), propertyMap(shown_)}});
    send(added);

    // Asked for without waiting; 4: do not queue behind another owner.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << qs(kBusName) << 4u;
    // The watcher is a child of the service, so a reply that comes after the service is destroyed
    // runs no callback.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusMessage reply = call->reply();
        call->deleteLater();
        // The bus answers 1 when the caller has become the name's primary owner. Any other number,
        // or an error reply, counts as not owning it, and stop then has no name to release.
        ownsName_ = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toUInt() == 1;
        if (!ownsName_)
            log_(QStringLiteral("the D-Bus name %1 is taken by another program; this one runs without it")
                     .arg(qs(kBusName)));
    });
}

// Says goodbye while the connection is still held: the signal and the release of the name must go
// out before leaveBus empties bus_. Returns at once without a bus, as when the destructor follows
// an earlier stop.
void MouseService::stop()
{
    if (!bus_)
        return;
    QDBusMessage removed = QDBusMessage::createSignal(qs(kRootPath), QLatin1String(kObjectManagerInterface),
                                                      QStringLiteral("InterfacesRemoved"));
    removed << QVariant::fromValue(QDBusObjectPath(qs(kMousePath))) << QStringList{qs(kInterface)};
    send(removed);
    // Released explicitly because a connection handed to start from outside stays open after this,
    // and would go on holding the name.
    if (ownsName_) {
        QDBusMessage release = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
        release << qs(kBusName);
        send(release);
    }
    leaveBus();
}

// Undoes start for a wanted stop and for a lost bus alike. It sends no messages of its own, since
// in the second case nobody is there to receive them. bus_ must be set; both callers check that.
void MouseService::leaveBus()
{
    bus_->disconnect(QString(), QLatin1String(kLocalPath), QLatin1String(kLocalInterface),
                     QStringLiteral("Disconnected"), this, SLOT(busLost()));
    if (registered_)
        bus_->unregisterObject(qs(kRootPath), QDBusConnection::UnregisterTree);
    bus_.reset();
    ownsName_ = false;
    registered_ = false;
    // Filled only for a connection that tryBusAgain opened; one handed to start from outside is
    // not closed here. The exchange clears the field, so the same connection is not closed twice.
    if (!ownConnection_.isEmpty())
        QDBusConnection::disconnectFromBus(std::exchange(ownConnection_, QString()));
}

void MouseService::busLost()
{
    // A Disconnected that comes after the service has already left the bus must not start a watch.
    if (!bus_)
        return;
    log_(QStringLiteral("the session bus went away: kestrova-ctl, scripts and desktop helpers cannot reach the "
                        "program until it is back; the mouse, the window and the tray go on as before"));
    leaveBus();
    watchForBus();
}

// Arms the retries after a lost bus. Without a socket path there is nothing to watch, and the
// service stays off the bus.
void MouseService::watchForBus()
{
    if (!socketPath_)
        return;
    // The folder is watched, not the socket: the socket is made anew by the next bus.
    socketWatch_ = std::make_unique<QFileSystemWatcher>(
        QStringList{QFileInfo(QString::fromStdString(*socketPath_)).absolutePath()});
    connect(socketWatch_.get(), &QFileSystemWatcher::directoryChanged, this, [this] {
        triesLeft_ = kTriesPerChange;
        tryBusAgain();
    });
    // The first try is made at once: a new socket may have appeared before the watch began, and
    // would then cause no further change to react to.
    triesLeft_ = kTriesPerChange;
    tryBusAgain();
}

void MouseService::tryBusAgain()
{
    // Folder changes and retry timers may call this at any moment, so each reason not to try is
    // checked here. A missing socket costs no try, as the count goes down only afterwards. The
    // path is dereferenced last, behind the test of socketWatch_, which is made only when the path
    // is set.
    if (bus_ || connecting_ || !socketWatch_ || triesLeft_ <= 0 || !QFileInfo::exists(QString::fromStdString(*socketPath_)))
        return;
    --triesLeft_;
    connecting_ = true;
    // The earlier thread had already queued its result when connecting_ became false again, so
    // this join has hardly anything left to wait for.
    if (connector_.joinable())
        connector_.join();
    // The library keeps connections by name across the whole process, so each try takes a fresh
    // one: after kestrova-service-2 comes kestrova-service-3.
    const QString name = QStringLiteral("kestrova-service-%1").arg(++connections_);
    const QString address = QString::fromStdString(unixPathAddress(*socketPath_));
    // Connecting can block, so it is done off the UI thread. The thread only makes the connection;
    // the service's fields are changed in the queued call back on the UI thread.
    connector_ = std::jthread([this, name, address] {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        QMetaObject::invokeMethod(this, [this, bus, name] {
            connecting_ = false;
            if (!bus.isConnected()) {
                // The library keeps a failed connection under its name too, until it is removed.
                QDBusConnection::disconnectFromBus(name);
                QTimer::singleShot(kRetryPause, this, [this] { tryBusAgain(); });
                return;
            }
            // With the watch gone, retry timers that are still pending find socketWatch_ empty and
            // do nothing.
            socketWatch_.reset();
            log_(QStringLiteral("a session bus is back: the program serves %1 on it again").arg(qs(kBusName)));
            start(bus);
            ownConnection_ = name;
        }, Qt::QueuedConnection);
    });
}

// A job may end after the bus was lost; its answer is then dropped here, so the callers need no
// check of their own.
void MouseService::send(const QDBusMessage& message)
{
    if (bus_)
        bus_->send(message);
}

// The C++ type of each value decides its D-Bus type, which is why the last one is cast to
// qlonglong, a signed 64-bit integer on the wire. stateChanged looks values up by the same
// propertyName keys.
QVariantMap MouseService::propertyMap(const MouseState& s) const
{
    return {
        {qs(propertyName(MouseProperty::Connections)), qs(s.connections)},
        {qs(propertyName(MouseProperty::ActiveConnection)), QString::fromStdString(s.activeConnection)},
        {qs(propertyName(MouseProperty::BatteryLevel)), s.batteryLevel},
        {qs(propertyName(MouseProperty::Charging)), s.charging},
        {qs(propertyName(MouseProperty::SettingsWritable)), s.settingsWritable},
        {qs(propertyName(MouseProperty::SettingsRefusal)), QString::fromStdString(s.settingsRefusal)},
        {qs(propertyName(MouseProperty::Bluetooth)), QString::fromStdString(s.bluetooth)},
        {qs(propertyName(MouseProperty::Profiles)), qs(s.profiles)},
        {qs(propertyName(MouseProperty::SelectedProfile)), QString::fromStdString(s.selectedProfile)},
        {qs(propertyName(MouseProperty::SettingsLastVerified)), static_cast<qlonglong>(s.settingsLastVerified)},
    };
}

// To be called after anything that may have altered the host's state; calling it without a change
// sends nothing. If only the battery level went from 80 to 79, the signal carries that one
// property.
void MouseService::stateChanged()
{
    // shown_ may fall behind while there is no bus; start takes a fresh state before it announces
    // anything.
    if (!bus_)
        return;
    const MouseState now = host_.state();
    const std::vector<MouseProperty> changed = changedProperties(shown_, now);
    shown_ = now;
    if (changed.empty())
        return;
    const QVariantMap all = propertyMap(now);
    QVariantMap values;
    for (const MouseProperty p : changed)
        values.insert(qs(propertyName(p)), all.value(qs(propertyName(p))));
    QDBusMessage signal = QDBusMessage::createSignal(qs(kMousePath), QLatin1String(kPropertiesInterface),
                                                     QStringLiteral("PropertiesChanged"));
    // The closing list is for properties that changed without their values being given; it is
    // empty because the values are all sent.
    signal << qs(kInterface) << values << QStringList();
    send(signal);
}

// The queued call holds its own copy of result, as the caller's may be gone by the time it runs.
void MouseService::applied(const ApplyResult& result)
{
    // Results come on the worker thread; the bus is the UI thread's.
    QMetaObject::invokeMethod(this, [this, result] {
        QDBusMessage signal = QDBusMessage::createSignal(qs(kMousePath), qs(kInterface), QStringLiteral("Applied"));
        signal << result.reachedMouse() << QVariant::fromValue(toBus(result.sent))
               << QVariant::fromValue(toBus(result.notSent));
        send(signal);
    }, Qt::QueuedConnection);
}

// Sends directly, without the hop between threads that applied makes, so it belongs on the UI
// thread. The same goes for batteryLow and rulesChanged.
void MouseService::settingsChecked(const std::string& outcome, const std::string& connection,
                                   const std::string& reason)
{
    QDBusMessage signal = QDBusMessage::createSignal(qs(kMousePath), qs(kInterface), QStringLiteral("SettingsChecked"));
    signal << QString::fromStdString(outcome) << QString::fromStdString(connection) << QString::fromStdString(reason);
    send(signal);
}

void MouseService::batteryLow(int level)
{
    QDBusMessage signal = QDBusMessage::createSignal(qs(kMousePath), qs(kInterface), QStringLiteral("BatteryLow"));
    signal << level;
    send(signal);
}

void MouseService::rulesChanged()
{
    send(QDBusMessage::createSignal(qs(kMousePath), qs(kInterface), QStringLiteral("RulesChanged")));
}

// Gives only the part of the XML that differs between paths. The root names its child node, so
// that a bus browser can find its way down to the mouse.
QString MouseService::introspect(const QString& path) const
{
    if (path == qs(kRootPath))
        return QLatin1String(kObjectManagerXml) + QStringLiteral("<node name=\"mouse0\"/>\n");
    if (path == qs(kMousePath))
        return interfaceXml();
    return {};
}

// False leaves the message to the library, which answers with its own error. True is returned even
// when the work is merely queued, so from then on dispatch and the handlers owe the caller the
// answer.
bool MouseService::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    if (message.path() != qs(kRootPath) && message.path() != qs(kMousePath))
        return false;
    // Calls may come on the bus's own thread; the program's state is the UI thread's.
    if (QThread::currentThread() != thread())
        QMetaObject::invokeMethod(this, [this, message] { dispatch(message); }, Qt::QueuedConnection);
    else
        dispatch(message);
    return true;
}

// Introspect is answered before the path is looked at, because both objects offer it. D-Bus lets a
// caller leave the interface out: the root then tries the call as an object-manager one, and the
// mouse's path looks it up among its own methods.
void MouseService::dispatch(const QDBusMessage& message)
{
    const QString interface = message.interface();
    if (interface == QLatin1String(kIntrospectableInterface) && message.member() == QLatin1String("Introspect")) {
        send(message.createReply(QLatin1String(kNodeStart) + introspect(message.path()) +
                                 QLatin1String(kStandardInterfacesXml) + QStringLiteral("</node>\n")));
        return;
    }
    if (message.path() == qs(kRootPath)) {
        if ((interface.isEmpty() || interface == QLatin1String(kObjectManagerInterface)) &&
            message.member() == QLatin1String("GetManagedObjects") && message.signature().isEmpty())
            managedObjects(message);
        else
            send(message.createErrorReply(QLatin1String(kUnknownMethod), QStringLiteral("no such method")));
        return;
    }
    if (interface == QLatin1String(kPropertiesInterface))
        properties(message);
    else if (interface.isEmpty() || interface == qs(kInterface))
        callMethod(message);
    else
        send(message.createErrorReply(QLatin1String(kUnknownMethod), QStringLiteral("no such interface")));
}

// Asks the host afresh and leaves shown_ alone, so a change that has not been announced yet still
// gets its signal from stateChanged.
void MouseService::managedObjects(const QDBusMessage& message)
{
    const ManagedObjects objects{
        {QDBusObjectPath(qs(kMousePath)), InterfaceProperties{{qs(kInterface), propertyMap(host_.state())}}}};
    send(message.createReply(QVariant::fromValue(objects)));
}

// Member and signature are matched together, so a branch reads only arguments of the types it
// expects. GetAll for a foreign interface answers an empty map, whereas Get for one is an error.
// Set is refused without asking the host.
void MouseService::properties(const QDBusMessage& message)
{
    const QString member = message.member();
    const QString signature = message.signature();
    const bool ours = firstString(message) == qs(kInterface);
    if (member == QLatin1String("GetAll") && signature == QLatin1String("s")) {
        send(message.createReply(ours ? propertyMap(host_.state()) : QVariantMap()));
    } else if (member == QLatin1String("Get") && signature == QLatin1String("ss")) {
        // Get answers with a variant, so the value found is wrapped in QDBusVariant; unwrapped, it
        // would go out as its bare type and not match the declared signature.
        const QVariantMap all = propertyMap(host_.state());
        const QString name = firstString(message, 1);
        if (!ours || !all.contains(name))
            send(message.createErrorReply(QLatin1String(kUnknownProperty), QStringLiteral("no such property: ") + name));
        else
            send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
    } else if (member == QLatin1String("Set") && signature == QLatin1String("ssv")) {
        send(message.createErrorReply(QLatin1String(kPropertyReadOnly), QStringLiteral("the properties are read-only")));
    } else {
        send(message.createErrorReply(QLatin1String(kInvalidArgs), QStringLiteral("wrong method or arguments")));
    }
}

void MouseService::fail(const QDBusMessage& message, const Failure& failure)
{
    send(message.createErrorReply(QString::fromStdString(errorName(failure.error)),
                                  QString::fromStdString(failure.message)));
}

void MouseService::replyWithApply(const QDBusMessage& message, const JobOutcome& outcome)
{
    ApplyResult result = outcome.apply;
    // A job that never ran has no delivery to report, yet the error below needs a reason. One
    // unsent group marked NotConnected supplies it.
    if (!outcome.ran) {
        result = {};
        result.notSent.push_back({SettingsGroup::Prologue, -1, Delivery::NotConnected, false});
    }
    if (result.reachedMouse()) {
        send(message.createReply(QVariant::fromValue(toBus(result.sent))));
        return;
    }
    // Read without a test: it relies on a result that did not reach the mouse having a failure to
    // name.
    const Delivery reason = *result.failure();
    // The error names the first reason; its body also carries every group, sent or not.
    QDBusMessage error = message.createErrorReply(QString::fromStdString(errorName(errorOfDelivery(reason))),
                                                  QStringLiteral("not applied: ") + qs(deliveryWord(reason)));
    error << QVariant::fromValue(toBus(result.sent)) << QVariant::fromValue(toBus(result.notSent));
    send(error);
}

// The message is kept by value in both lambdas, since the reply may be due long after this method
// has returned. The completion may come on the worker thread, so the reply is built in a queued
// call.
void MouseService::readBack(const QDBusMessage& message)
{
    host_.readBack([this, message](const ReadBackDone& done) {
        QMetaObject::invokeMethod(this, [this, message, done] {
            // A single unanswered group makes the whole call fail; the profile image is sent only
            // when there is none.
            if (done.result.unanswered.empty()) {
                const std::vector<std::uint8_t> image = profileImage(done.record);
                // The size is given because the image is binary and may contain zero bytes.
                // QByteArray copies the data, so the reply does not depend on the local vector.
                send(message.createReply(QByteArray(reinterpret_cast<const char*>(image.data()),
                                                    static_cast<qsizetype>(image.size()))));
                return;
            }
            QStringList groups;
            for (const ReadGroup g : done.result.unanswered)
                groups.push_back(qs(readGroupWord(g)));
            // The read's own reason goes first; when it gives none, the error is NoAnswer.
            const ServiceError error = done.result.reason ? errorOfDelivery(*done.result.reason) : ServiceError::NoAnswer;
            QDBusMessage reply = message.createErrorReply(
                QString::fromStdString(errorName(error)),
                QStringLiteral("the mouse did not answer for: ") + groups.join(QLatin1Char(' ')));
            reply << groups;
            send(reply);
        }, Qt::QueuedConnection);
    });
}

// Looks the member up in the table, checks the signature, then runs the row's handler. Handlers
// read their arguments unchecked because the signature has already settled number and types. Each
// one has to answer the message, at once or from a completion.
void MouseService::callMethod(const QDBusMessage& message)
{
    using Handler = void (*)(MouseService&, const QDBusMessage&);
    // One row of the table. The signature is in D-Bus letters, "sus" being string, unsigned
    // integer, string. The handlers are lambdas without captures, which is what lets them become
    // plain function pointers; the service comes in as an argument.
    struct Method {
        const char* name;
        const char* signature;
        Handler handle;
    };
    // An apply's caller hears of it when the worker has ended the job; the worker's queue keeps
    // jobs from several callers and the window in order, never interleaved.
    static constexpr auto applyThen = [](MouseService& s, const QDBusMessage& m) {
        // The message is copied into both lambdas because the handler returns before the job ends.
        // The queued hop is needed as the completion may run on the worker thread.
        s.host_.apply([&s, m](const JobOutcome& outcome) {
            QMetaObject::invokeMethod(&s, [&s, m, outcome] { s.replyWithApply(m, outcome); }, Qt::QueuedConnection);
        });
    };
    // The rule methods answer with the rules as they now are.
    static constexpr auto replyWithRules = [](MouseService& s, const QDBusMessage& m, const Outcome<AppRules>& outcome) {
        // The failure has to be ruled out first: std::get throws if the outcome does not hold the
        // rules.
        if (const Failure* f = failureOf(outcome))
            return s.fail(m, *f);
        s.send(m.createReply(rulesToBus(std::get<AppRules>(outcome))));
    };
    static const auto methods = std::to_array<Method>({
        {"Apply", "", [](MouseService& s, const QDBusMessage& m) { applyThen(s, m); }},
        {"SelectProfile", "s",
         [](MouseService& s, const QDBusMessage& m) {
             // A refused selection ends the call before any apply is asked for. Otherwise the
             // caller's only answer is that of the apply.
             const auto outcome = s.host_.selectProfile(firstString(m).toStdString());
             if (const Failure* f = failureOf(outcome))
                 return s.fail(m, *f);
             // Announced before the apply, so clients learn of the new selection even if the mouse
             // turns out to be out of reach.
             s.stateChanged();
             applyThen(s, m);
         }},
        {"ApplyProfileFile", "s",
         [](MouseService& s, const QDBusMessage& m) {
             const auto outcome = s.host_.useProfileFile(firstString(m).toStdString());
             if (const Failure* f = failureOf(outcome))
                 return s.fail(m, *f);
             s.stateChanged();
             applyThen(s, m);
         }},
        {"ReadBack", "", [](MouseService& s, const QDBusMessage& m) { s.readBack(m); }},
        {"ImportProfile", "s",
         [](MouseService& s, const QDBusMessage& m) {
             const auto outcome = s.host_.importProfile(firstString(m).toStdString());
             if (const Failure* f = failureOf(outcome))
                 return s.fail(m, *f);
             s.stateChanged();
             // The name may differ from the one in the file, as the host makes it unique, so the
             // caller needs it back for later calls.
             s.send(m.createReply(QString::fromStdString(std::get<std::string>(outcome))));
         }},
        {"ExportProfile", "ss",
         [](MouseService& s, const QDBusMessage& m) {
             const auto outcome = s.host_.exportProfile(firstString(m).toStdString(), firstString(m, 1).toStdString());
             if (const Failure* f = failureOf(outcome))
                 return s.fail(m, *f);
             s.send(m.createReply());
         }},
        {"SetButton", "sus",
         [](MouseService& s, const QDBusMessage& m) {
             // The slot's range is not checked here; a 0 or a 19 goes to the host, whose failure
             // becomes the reply.
             const auto outcome = s.host_.setButton(firstString(m).toStdString(), m.arguments().value(1).toUInt(),
                                                    firstString(m, 2).toStdString());
             if (const Failure* f = failureOf(outcome))
                 return s.fail(m, *f);
             s.stateChanged();
             s.send(m.createReply(QString::fromStdString(std::get<std::string>(outcome))));
         }},
        {"ListMacros", "",
         [](MouseService& s, const QDBusMessage& m) {
             // Without macros the reply is an empty list, not an error.
             BusMacros macros;
             for (const MacroSummary& macro : s.host_.macros())
                 macros.push_back({QString::fromStdString(macro.name), macro.actionCount, macro.size});
             s.send(m.createReply(QVariant::fromValue(macros)));
         }},
        {"ImportMacro", "s",
         [](MouseService& s, const QDBusMessage& m) {
             const auto outcome = s.host_.importMacro(firstString(m).toStdString());
             if (const Failure* f = failureOf(outcome))
                 return s.fail(m, *f);
             s.send(m.createReply(QString::fromStdString(std::get<std::string>(outcome))));
         }},
        {"FocusChanged", "sss",
         [](MouseService& s, const QDBusMessage& m) {
             // A host that keeps the default focusChanged answers Done, so a desktop helper gets
             // an empty reply and no error.
             const auto outcome = s.host_.focusChanged(firstString(m).toStdString(), firstString(m, 1).toStdString(),
                                                       firstString(m, 2).toStdString());
             if (const Failure* f = failureOf(outcome))
                 return s.fail(m, *f);
             s.send(m.createReply());
         }},
        {"ListRules", "", [](MouseService& s, const QDBusMessage& m) { replyWithRules(s, m, s.host_.rules()); }},
        {"AddRule", "ss",
         [](MouseService& s, const QDBusMessage& m) {
             replyWithRules(s, m, s.host_.addRule(firstString(m).toStdString(), firstString(m, 1).toStdString()));
         }},
        {"RemoveRule", "u",
         [](MouseService& s, const QDBusMessage& m) {
             // A host that keeps no rules refuses by default, and replyWithRules turns that into
             // an error reply.
             replyWithRules(s, m, s.host_.removeRule(m.arguments().value(0).toUInt()));
         }},
        {"ExportMacro", "ss",
         [](MouseService& s, const QDBusMessage& m) {
             const auto outcome = s.host_.exportMacro(firstString(m).toStdString(), firstString(m, 1).toStdString());
             if (const Failure* f = failureOf(outcome))
                 return s.fail(m, *f);
             s.send(m.createReply(QString::fromStdString(std::get<std::string>(outcome))));
         }},
    });
    for (const Method& method : methods) {
        if (message.member() != QLatin1String(method.name))
            continue;
        // A known name with the wrong arguments is told apart from an unknown one: SetButton
        // called with two strings gets "SetButton takes (sus), not (ss)", while a name found in no
        // row falls through to UnknownMethod.
        if (message.signature() != QLatin1String(method.signature)) {
            send(message.createErrorReply(QLatin1String(kInvalidArgs),
                                          QStringLiteral("%1 takes (%2), not (%3)")
                                              .arg(message.member(), QLatin1String(method.signature), message.signature())));
            return;
        }
        method.handle(*this, message);
        return;
    }
    send(message.createErrorReply(QLatin1String(kUnknownMethod), QStringLiteral("no such method: ") + message.member()));
}

} // namespace kestrova::service
