// The KWin and GNOME paths: the session service's FocusChanged on a private session bus, with
// its introspection compared with the calls the two helpers really make (run under gjs against
// stand-ins of KWin and GNOME Shell) and those calls replayed on the bus; and the KWin script's
// loading against a KWin stand-in, a missing KWin and one that answers with an error. (The
// program's own checks of what FocusChanged is given are driven end to end.)

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusMessage>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QXmlStreamReader>

#include "../shell_windows/notification_stand_in.h"
#include "common/focus_source.h"
#include "service/mouse_host.h"
#include "service/mouse_service.h"
#include "service/service_names.h"
#include "shell/kwin_focus_script.h"
#include "support/run_program.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// Runs a real MouseService over a FocusReportsHost on a private bus and checks, from a second
// connection, that a focus report sent over D-Bus ends up as an entry in host.reports. The gjs
// tests get the helpers' calls either as JSON lines from helperCalls, compared with the
// introspected method and then replayed, or live on the bus. The KWin tests do without the service
// and run KWinFocusScript against a KWinStandIn whose loadScript answer the test picks. Service
// and client share one thread, so a call to the service has to be waited for by turning the event
// loop.
const QString kHelpers = QStringLiteral(KESTROVA_SOURCE_DIR "/packaging/desktop/");
// The names are converted by data and size, so the conversion does not depend on a terminating
// zero.
const QString kBus = QString::fromUtf8(service::kBusName.data(), service::kBusName.size());
const QString kPath = QString::fromUtf8(service::kMousePath.data(), service::kMousePath.size());
const QString kInterface = QString::fromUtf8(service::kInterface.data(), service::kInterface.size());

// A host that keeps the focus reports and has nothing else.
class FocusReportsHost final : public service::MouseHost {
public:
    // In order of arrival. It is filled and read on the test's own thread, so it needs no lock; a
    // test that counts one call clears it first.
    std::vector<FocusedWindow> reports;

    // The overrides from here to exportMacro answer with empty successes. They only complete the
    // interface, and a call that reached one of them by mistake would leave nothing in reports.
    service::MouseState state() override { return {}; }
    void apply(JobDone) override {}
    void readBack(std::function<void(const service::ReadBackDone&)>) override {}
    service::Outcome<service::Done> selectProfile(const std::string&) override { return service::Done{}; }
    service::Outcome<service::Done> useProfileFile(const std::filesystem::path&) override { return service::Done{}; }
    service::Outcome<std::string> importProfile(const std::filesystem::path&) override { return std::string(); }
    service::Outcome<service::Done> exportProfile(const std::string&, const std::filesystem::path&) override
    {
        return service::Done{};
    }
    service::Outcome<std::string> setButton(const std::string&, std::uint32_t, const std::string&) override
    {
        return std::string();
    }
    std::vector<service::MacroSummary> macros() override { return {}; }
    service::Outcome<std::string> importMacro(const std::filesystem::path&) override { return std::string(); }
    service::Outcome<std::string> exportMacro(const std::string&, const std::filesystem::path&) override
    {
        return std::string();
    }
    service::Outcome<service::Done> focusChanged(const std::string& appId, const std::string& executable,
                                                 const std::string& title) override
    {
        // FocusedWindow is filled by position: FocusChanged brings three strings, and the second
        // field is none of them. Swapping the last two would compile, as both are strings.
        reports.push_back({appId, "", executable, title});
        return service::Done{};
    }
};

// The program's side answers on this thread's event loop, so a call waits for it there.
QDBusMessage callAndWait(QDBusConnection& bus, const QDBusMessage& call)
{
    // A blocking call would hold the very thread that has to answer it. The call's own limit of 10
    // s is shorter than the 15 s of the wait, so a missing answer ends as an error reply that the
    // caller can look at, before the wait itself gives up.
    QDBusPendingCall pending = bus.asyncCall(call, 10000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000));
    return pending.reply();
}

// signature holds the D-Bus type codes of the in-arguments joined in their order, so three strings
// give "sss".
struct Method {
    QString name;
    QString signature;
};

// The methods of interface in an introspection document, with their in-arguments' signatures.
std::vector<Method> methodsOf(const QString& xml, const QString& interface)
{
    std::vector<Method> methods;
    QXmlStreamReader r(xml);
    // inside tells whether the latest interface start tag named the wanted one, inMethod whether
    // the reader stands within one of its methods. Both are needed because methods of the same
    // name may be found under other interfaces.
    bool inside = false;
    bool inMethod = false;
    // Malformed XML also makes atEnd() true, so the loop ends with the methods found so far and
    // the caller's count shows the gap.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("interface")) {
            inside = r.attributes().value(QLatin1String("name")) == interface;
        } else if (r.isStartElement() && r.name() == QLatin1String("method")) {
            inMethod = inside;
            if (inMethod)
                methods.push_back({r.attributes().value(QLatin1String("name")).toString(), {}});
        } else if (r.isEndElement() && r.name() == QLatin1String("method")) {
            // Signals have arg elements too. If the flag stayed set past the method's end, the
            // arguments of a signal that follows would be added to the last method's signature.
            inMethod = false;
        } else if (inMethod && r.isStartElement() && r.name() == QLatin1String("arg") &&
                   r.attributes().value(QLatin1String("direction")) != QLatin1String("out")) {
            // An argument without a direction counts as an in-argument, as D-Bus introspection has
            // it for methods, so only an explicit "out" is passed over. back() is valid here
            // because inMethod is set only together with a push_back.
            methods.back().signature += r.attributes().value(QLatin1String("type"));
        }
    }
    return methods;
}

// Runs the helper file under gjs by way of a driver script, which prints one JSON object for each
// call the helper makes. Nothing goes over the bus here. A line that is not a JSON object becomes
// an empty one and then fails the caller's comparisons.
std::vector<QJsonObject> helperCalls(const char* kind, const QString& file, const char* appId)
{
    const ProgramResult run = runProgram("/usr/bin/gjs", {KESTROVA_GUI_SUITE_DIR "/desktop_helper_calls.js", kind,
                                                          file.toStdString(), appId});
    // The ASSERT macros cannot be used in a function that returns a value. A failed run is
    // recorded here with its error output, and the caller's check of the number of calls ends the
    // test.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<QJsonObject> calls;
    for (const QByteArray& line : QByteArray::fromStdString(run.out).split('\n'))
        if (!line.isEmpty())
            calls.push_back(QJsonDocument::fromJson(line).object());
    return calls;
}

class FocusServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without an address there is no bus to register on, so the test ends here instead of
        // after the full wait below.
        ASSERT_FALSE(bus.address().isEmpty());
        service.start(program);
        // Asked over the client's connection, so a test begins only when the name can be seen by
        // another peer. The question goes to the bus itself, not to the service, so blocking on
        // its answer does no harm.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.interface()->isServiceRegistered(kBus).value(); }, 10000));
    }

    // The order of the members matters: the connections are made from bus and service is built
    // from host, so each stands after what it needs and is destroyed before it.
    PrivateSessionBus bus;
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    FocusReportsHost host;
    service::MouseService service{host, [](const QString&) {}};
};

TEST_F(FocusServiceTest, TheHelpersCallTheMethodAsItIsPublished)
{
    // The published XML is the reference, not the C++ declaration, since it is what a caller on
    // the bus can go by.
    QDBusMessage introspect = QDBusMessage::createMethodCall(kBus, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                             QStringLiteral("Introspect"));
    const QDBusReply<QString> xml = callAndWait(client, introspect);
    ASSERT_TRUE(xml.isValid()) << xml.error().message().toStdString();
    std::vector<Method> methods = methodsOf(xml.value(), kInterface);
    // Exactly one entry has to remain. None would mean that the method is not published; two would
    // mean overloads, and methods[0] would no longer stand for the method.
    std::erase_if(methods, [](const Method& m) { return m.name != QLatin1String("FocusChanged"); });
    ASSERT_EQ(methods.size(), 1u) << xml.value().toStdString();
    EXPECT_EQ(methods[0].signature, QStringLiteral("sss"));

    const std::pair<const char*, QString> helpers[] = {
        {"kwin", kHelpers + QStringLiteral("kwin/kestrova-focus.js")},
        {"gnome", kHelpers + QStringLiteral("gnome-shell/42/focus@kestrova.org/extension.js")},
    };
    for (const auto& [kind, file] : helpers) {
        SCOPED_TRACE(kind);
        const std::vector<QJsonObject> calls = helperCalls(kind, file, "org.example.Game");
        // One call for the window in front at the start (none: the desktop), one for the game.
        ASSERT_EQ(calls.size(), 2u);
        // The desktop's call is held to the same signature as the game's: having no window to
        // report must not change the number or the type of the arguments.
        for (const QJsonObject& call : calls) {
            EXPECT_EQ(call[QLatin1String("service")].toString(), kBus);
            EXPECT_EQ(call[QLatin1String("path")].toString(), kPath);
            EXPECT_EQ(call[QLatin1String("interface")].toString(), kInterface);
            EXPECT_EQ(call[QLatin1String("method")].toString(), methods[0].name);
            EXPECT_EQ(call[QLatin1String("signature")].toString(), methods[0].signature);
        }
        // The call as the helper made it, replayed on the bus, reaches the program.
        host.reports.clear();
        // calls[0] is the desktop's, so the game's arguments are in calls[1].
        const QJsonArray args = calls[1][QLatin1String("args")].toArray();
        ASSERT_EQ(args.size(), 3);
        QDBusMessage replay = QDBusMessage::createMethodCall(kBus, kPath, kInterface, QStringLiteral("FocusChanged"));
        // toString() makes each argument a string whatever the JSON held, so the replay is always
        // of signature sss. That the helper itself sends this signature is what the loop above has
        // checked.
        replay << args[0].toString() << args[1].toString() << args[2].toString();
        EXPECT_EQ(callAndWait(client, replay).type(), QDBusMessage::ReplyMessage);
        ASSERT_EQ(host.reports.size(), 1u);
        EXPECT_EQ(host.reports[0].appId, "org.example.Game");
        EXPECT_EQ(host.reports[0].title, "A title");
    }
}

// The GNOME Shell 45+ extension, an ES module, under gjs with a stand-in of the shell's
// Extension class and the real Gio on this bus: its calls reach the program's method as they are
// made (one of another signature would be refused and reach nothing).
TEST_F(FocusServiceTest, TheModuleExtensionOfNewerShellsReachesTheMethod)
{
    // The child finds its bus through the environment. The variable points to the private bus only
    // while the child runs, and is put back before the first assertion that could leave the test.
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1);
    // gjs needs -m to run a file as an ES module; run as a classic script, the import statements
    // would be syntax errors.
    const ProgramResult run = runProgram(
        "/usr/bin/gjs", {"-m", KESTROVA_GUI_SUITE_DIR "/gnome_module_extension_calls.js", KESTROVA_GNOME_SHELL_STAND_IN,
                         (kHelpers + QStringLiteral("gnome-shell/45/focus@kestrova.org/extension.js")).toStdString(),
                         "org.example.Game"});
    ::setenv("DBUS_SESSION_BUS_ADDRESS", previous.constData(), 1);
    // The child's exit does not mean that its calls have been handled. They reach the host through
    // this thread's event loop, which the wait below turns.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // One report for the window in front when it is enabled (none: the desktop), one for the game.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.reports.size() >= 2; }, 10000)) << host.reports.size();
    // The wait is content with two or more, so a surplus report would only be noticed here.
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[0].appId, "");
    EXPECT_EQ(host.reports[1].appId, "org.example.Game");
    EXPECT_EQ(host.reports[1].executable, "");
    EXPECT_EQ(host.reports[1].title, "A title");
}

// A KWin stand-in (python3-dbusmock) whose scripting service answers as told.
class KWinStandIn {
public:
    // Starts the mock on the private bus, waits for its name through observer, then adds the
    // scripting methods and the script's object one by one. loadScriptAnswer is a piece of Python
    // that sets ret: "ret = 7" hands out script number 7, "ret = -1" stands for a refusal.
    KWinStandIn(const PrivateSessionBus& bus, QDBusConnection observer, const char* loadScriptAnswer)
    {
        const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1);
        // mock_ is an optional so that the child is started here, between the two changes of the
        // environment, and not when the members are initialised.
        mock_.emplace("/usr/bin/python3", std::vector<std::string>{"-m", "dbusmock", "org.kde.KWin", "/Scripting",
                                                                   "org.kde.kwin.Scripting"});
        ::setenv("DBUS_SESSION_BUS_ADDRESS", previous.constData(), 1);
        // From here on a false ready_ skips the remaining steps, so no set-up call is sent to a
        // service that did not come up.
        ready_ = QTest::qWaitFor([&] { return observer.interface()->isServiceRegistered(QStringLiteral("org.kde.KWin")).value(); }, 20000);
        const auto mock = [&](const QString& path, const QString& method, const QVariantList& args) {
            QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), path,
                                                            QStringLiteral("org.freedesktop.DBus.Mock"), method);
            m.setArguments(args);
            // A blocking call will do, because the answer comes from another process and not from
            // this thread's event loop.
            return observer.call(m).type() == QDBusMessage::ReplyMessage;
        };
        const QString s = QStringLiteral("org.kde.kwin.Scripting");
        // The arguments of AddMethod are the interface, the method, its in-signature, its
        // out-signature and its code. False as the answer means that no such script had been
        // loaded.
        ready_ = ready_ && mock(QStringLiteral("/Scripting"), QStringLiteral("AddMethod"), {s, QStringLiteral("unloadScript"), QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("ret = False")});
        ready_ = ready_ && mock(QStringLiteral("/Scripting"), QStringLiteral("AddMethod"), {s, QStringLiteral("loadScript"), QStringLiteral("ss"), QStringLiteral("i"), QString::fromLatin1(loadScriptAnswer)});
        // The path goes with the answer 7: the script's object is named after the number that
        // loadScript returns, so another number in the test needs another path here.
        ready_ = ready_ && mock(QStringLiteral("/Scripting"), QStringLiteral("AddObject"),
                                {QStringLiteral("/Scripting/Script7"), QStringLiteral("org.kde.kwin.Script"), QVariantMap(),
                                 QVariant::fromValue(QList<QVariant>{})});
        ready_ = ready_ && mock(QStringLiteral("/Scripting/Script7"), QStringLiteral("AddMethod"),
                                {QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"), QString(), QString(), QString()});
    }
    bool ready() const { return ready_; }

private:
    std::optional<ChildProcess> mock_;
    bool ready_ = false;
};

// Turns the callback of load into a return value: whether the script runs, and the reason given.
// The callback writes to a local, so the wait has to end before the function returns.
std::pair<bool, QString> loadScript(QDBusConnection bus)
{
    KWinFocusScript script(bus, kHelpers + QStringLiteral("kwin/kestrova-focus.js"));
    std::optional<std::pair<bool, QString>> outcome;
    script.load([&](bool running, const QString& why) { outcome.emplace(running, why); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    // If the callback never came, the caller gets a failure with a text of its own instead of
    // reading an empty optional.
    return outcome.value_or(std::pair<bool, QString>{false, QStringLiteral("no answer")});
}

TEST(KWinFocusScript, IsLoadedAndRunAndAMissingOrFailingKWinIsReported)
{
    PrivateSessionBus bus;
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    // No KWin on the bus at all.
    const auto [runsWithout, whyWithout] = loadScript(program);
    EXPECT_FALSE(runsWithout);
    EXPECT_TRUE(whyWithout.contains(QStringLiteral("KWin did not load the script"))) << whyWithout.toStdString();
    {
        KWinStandIn kwin(bus, bus.connect(QStringLiteral("observer")), "ret = 7");
        ASSERT_TRUE(kwin.ready());
        // The same connection as in the failed attempt: a KWin missing earlier must not keep a
        // later load from succeeding.
        const auto [runs, why] = loadScript(program);
        EXPECT_TRUE(runs) << why.toStdString();
    }
}

TEST(KWinFocusScript, AKWinThatRefusesTheScriptIsReported)
{
    PrivateSessionBus bus;
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    // -1 comes back as an ordinary reply, not as a D-Bus error, so the refusal shows only in the
    // returned number.
    KWinStandIn kwin(bus, bus.connect(QStringLiteral("observer")), "ret = -1");
    ASSERT_TRUE(kwin.ready());
    const auto [runs, why] = loadScript(program);
    EXPECT_FALSE(runs);
    // The reason has to name the refusal; a KWin that is absent is recognised by another text in
    // the test above.
    EXPECT_TRUE(why.contains(QStringLiteral("refused"))) << why.toStdString();
}

} // namespace
} // namespace kestrova::test
