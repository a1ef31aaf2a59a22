// The program's session service on a bus of the test's own: the runtime on a virtual mouse
// serves org.kestrova.Kestrova1, and the test calls it as a client would.

#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include "notification_stand_in.h"
#include "macros/macro_file.h"
#include "macros/macro_list.h"
#include "ui/list_control.h"
#include "platform/platform_store_files.h"
#include "profiles/profile_defaults.h"
#include "protocol/button_functions.h"
#include "protocol/macro_record.h"
#include "sim/device_state.h"
#include "service/bus_address.h"
#include "service/bus_types.h"
#include "service/mouse_service.h"
#include "shell_test_support.h"
#include "profiles/app_rules_file.h"
#include "shell/app_rules_window.h"
#include "shell/app_switching.h"
#include "shell/program_mouse_host.h"
#include "page/device_runtime.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// The same string is both the bus name and the interface name, so call() uses it as the default
// interface and property() passes it to Get as the interface whose property is read.
const QString kService = QStringLiteral("org.kestrova.Kestrova1");
const QString kPath = QStringLiteral("/org/kestrova/Kestrova1/mouse0");

// PropertiesChanged of the mouse object as they arrive.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    // Nothing clears this during a test, so a search through it also finds a value announced
    // before the search began.
    std::vector<QVariantMap> changes;
    std::vector<int> batteryLow;
    // One entry for each signal, its parts joined by spaces, such as "verified cable"; a reason,
    // when there is one, follows as a further word.
    std::vector<std::string> settingsChecked;
    int rulesChanged = 0;
public slots:
    void rules() { ++rulesChanged; }
    void checked(const QString& outcome, const QString& connection, const QString& reason)
    {
        settingsChecked.push_back((outcome + u' ' + connection + (reason.isEmpty() ? QString() : u' ' + reason)).toStdString());
    }
    // The interface name and the list of invalidated properties are dropped; the values map is
    // what expectProperty() searches.
    void changed(const QString&, const QVariantMap& values, const QStringList&) { changes.push_back(values); }
    void low(int level) { batteryLow.push_back(level); }
};

// The program's device side on a virtual mouse, as the program in the background runs it (no
// window, no tray, no widget), and its service on a private bus; or, where a test watches the
// window follow, the windowed program started without its window.
class MouseServiceTest : public ::testing::Test {
protected:
    enum class Face { None, Window };
    // Brings everything up in the order it depends on: bus, simulated mouse, program, host over
    // the program, service over the host, then the client. It returns once the client can read a
    // connection of the mouse, so a test body can assert on properties straight away.
    void start(std::vector<Link> connections, bool followFocus = false, Face face = Face::None)
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        // With virtual timing the simulated time moves when the test advances its clock, which is
        // why battery reports need the explicit advance further down.
        backend = DeviceBackend::simulated(connections, SimTiming::Virtual, DeviceBackend::ControlSocket::None);
        // The parts refer to the backend, its clock and the hook rather than owning them, so all
        // three have to live longer than the program built from them.
        ProgramParts parts{settings, *backend, dir.path(), "en_US.UTF-8", "", [] {}, [](const QString&) {},
                              nullptr, &backend->simulation()->clock(), nullptr, &hook};
        parts.tell = [](std::string_view, std::string_view) {};
        // The checks' pauses are real timers of the runtime: kept short.
        parts.settingsCheckTiming = {10ms, 10ms, {10ms, 10ms, 10ms}};
        parts.followFocus = followFocus;
        if (face == Face::Window) {
            auto runtime = std::make_unique<ProgramRuntime>(resources, std::move(parts));
            // The plain pointer is taken before ownership moves into program. The object itself
            // stays where it is, so the pointer remains valid for as long as program holds it.
            windowed = runtime.get();
            program = std::move(runtime);
        } else {
            program = std::make_unique<ProgramCore>(resources, std::move(parts));
        }
        host = std::make_unique<ProgramMouseHost>(*program);
        service = std::make_unique<service::MouseService>(*host, [this](const QString& line) { logged.push_back(line); });
        // Wired after the host and the service exist, since the lambdas use both, and before the
        // program starts, so that events raised during the start already have somewhere to go. The
        // result of a read-back goes to the host, the other events go to the service.
        program->setServiceEvents({[this] { service->stateChanged(); },
                                  [this](const ApplyResult& r) { service->applied(r); },
                                  [this](const ReadBackResult& r) { host->readBackEnded(r); },
                                  [this](int level) { service->batteryLow(level); },
                                  [this](const std::string& o, const std::string& c, const std::string& r) {
                                      service->settingsChecked(o, c, r);
                                  },
                                  [this] { service->rulesChanged(); }});
        // program points at the same object, but start(false) is called through the derived
        // pointer because the windowed start takes an argument and gives a status to check.
        if (windowed)
            ASSERT_TRUE(windowed->start(false).ok());
        else
            program->start();
        settle();
        // The service learns where the bus listens before it starts, which is what lets it return
        // after a restart at the same socket. An address without a socket path yields no value,
        // and the service is then not told of any place.
        if (const auto socket = service::socketPathOf(bus.address().toStdString()))
            service->comeBackAt(*socket);
        service->start(bus.connect(QStringLiteral("program")));
        client = bus.connect(QStringLiteral("client"));
        // The wait runs the event loop, which the service needs too as it lives on this thread.
        // Going on before the name is registered would send the first calls to nobody.
        ASSERT_TRUE(QTest::qWaitFor([this] { return client.interface()->isServiceRegistered(kService).value(); }, 5000));
        // Subscribed before the clock is advanced, so that changes caused by the first battery
        // report are recorded as well. The slots are named by strings, so their parameter types
        // have to match the signals' D-Bus signatures; a mismatch shows at run time and not when
        // compiling.
        client.connect(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), &recorder,
                       SLOT(changed(QString, QVariantMap, QStringList)));
        client.connect(kService, kPath, kService, QStringLiteral("BatteryLow"), &recorder, SLOT(low(int)));
        client.connect(kService, kPath, kService, QStringLiteral("RulesChanged"), &recorder, SLOT(rules()));
        client.connect(kService, kPath, kService, QStringLiteral("SettingsChecked"), &recorder,
                       SLOT(checked(QString, QString, QString)));
        // Receivers bind with the mouse's first battery report.
        backend->simulation()->clock().advance(2100ms);
        // Each poll is a full Get over the bus. While the call fails or no connection is known the
        // list is empty, so the wait ends only when the service really reports a connected mouse.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !property("Connections").toStringList().isEmpty(); }, 5000));
    }

    void TearDown() override
    {
        // Both pointers are tested because start() can end early and leave them null. The service
        // stops first, since it reaches the program through the host and must not be asked
        // anything once the program has shut down.
        if (service)
            service->stop();
        if (program)
            program->shutdown();
    }

    // A call answered while the UI thread keeps running (the service lives there).
    QDBusMessage call(const QString& method, const QVariantList& args = {}, const QString& interface = kService,
                      const QString& path = kPath)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, path, interface, method);
        m.setArguments(args);
        // A blocking call would lock up here: the service answers on this very thread, so the call
        // is sent asynchronously and the event loop turns until the answer arrives.
        QDBusPendingCall pending = client.asyncCall(m, 20000);
        // The outcome of the wait is dropped on purpose. A call unfinished after 20 seconds gives
        // a message of type InvalidMessage, which fails a caller's check for either a reply or an
        // error.
        static_cast<void>(QTest::qWaitFor([&] { return pending.isFinished(); }, 20000));
        return pending.reply();
    }
    QVariant property(const QString& name)
    {
        const QDBusMessage reply = call(QStringLiteral("Get"), {kService, name}, QStringLiteral("org.freedesktop.DBus.Properties"));
        // Get returns its value wrapped in a D-Bus variant, hence the two steps of unwrapping. An
        // error or a missing argument ends as an invalid QVariant, which converts to an empty
        // list, 0 or false instead of crashing.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Runs one text command on the simulated mouse, such as "battery 40", and returns its answer;
    // the tests compare that with "ok" so that a mistyped command fails at once.
    std::string sim(std::string_view command) { return backend->simulation()->handleCommand(command); }
    // Waits until the property holds value, read over the bus and announced as a change.
    void expectProperty(const QString& name, const QVariant& value)
    {
        // First the value as a client reads it, polled until it matches. On failure the message
        // reads the property once more to show what it held.
        EXPECT_TRUE(QTest::qWaitFor([&] { return property(name) == value; }, 5000))
            << name.toStdString() << " is " << property(name).toString().toStdString();
        // A correct Get is not enough, because clients that cache properties rely on the signal.
        // Any recorded change with this name and value counts, whichever other properties came
        // with it.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::any_of(recorder.changes.begin(), recorder.changes.end(),
                               [&](const QVariantMap& m) { return m.value(name) == value; });
        }, 5000)) << name.toStdString() << " was not announced";
    }
    static std::vector<std::string> groups(const QVariant& v)
    {
        std::vector<std::string> out;
        // The groups arrive as a raw D-Bus argument and have to be demarshalled first. A negative
        // button means the group has no number, so it prints as "dpi:sent"; with a button number
        // the number follows the group name, as in "buttons3:sent".
        for (const service::BusGroup& g : qdbus_cast<service::BusGroups>(v.value<QDBusArgument>()))
            out.push_back(g.group.toStdString() + (g.button >= 0 ? std::to_string(g.button) : "") + ":" +
                          g.delivery.toStdString());
        return out;
    }

    // The order of these members is a lifetime rule. They are destroyed from the bottom up, so the
    // service goes before the host, the host before the program, and the program before the
    // backend, hook, settings and resources it refers to.
    PrivateSessionBus bus;
    TempDir dir;
    ui::ResourceManager resources{skinFolder()};
    ShellSettings settings{SettingsFile(dir / "CONFIG.ini"),
                           AutostartEntry(dir / "autostart" / "org.kestrova.Kestrova.desktop", "/opt/kestrova/kestrova")};
    ScriptedHook hook;
    std::unique_ptr<DeviceBackend> backend;
    std::unique_ptr<ProgramCore> program;
    // Does not own anything: it aliases program and stays null when the program runs without a
    // face, which is also how start() chooses between the two ways of starting.
    ProgramRuntime* windowed = nullptr; // the program, when started with its face
    std::unique_ptr<ProgramMouseHost> host;
    std::unique_ptr<service::MouseService> service;
    // Not connected until start() assigns the client's connection; the test in which the bus
    // restarts assigns another one later.
    QDBusConnection client{QString()};
    ChangeRecorder recorder;
    std::vector<QString> logged;
};

TEST_F(MouseServiceTest, PropertiesFollowTheMouse)
{
    start({Link::Receiver24});
    EXPECT_EQ(property("Connections").toStringList(), QStringList{QStringLiteral("2.4g")});
    EXPECT_EQ(property("ActiveConnection").toString(), QStringLiteral("2.4g"));
    EXPECT_EQ(property("SettingsWritable").toBool(), true);
    EXPECT_EQ(property("Profiles").toStringList(), QStringList{QStringLiteral("Profile1")});

    ASSERT_EQ(sim("battery 40"), "ok");
    expectProperty(QStringLiteral("BatteryLevel"), 40);
    ASSERT_EQ(sim("battery 14"), "ok");
    expectProperty(QStringLiteral("BatteryLevel"), 14);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.batteryLow.empty(); }, 5000));
    // Comparing the whole vector shows two things: the fall to 14 was signalled exactly once, and
    // the earlier level of 40 was not signalled as low.
    EXPECT_EQ(recorder.batteryLow, std::vector<int>{14});
    ASSERT_EQ(sim("charging on"), "ok");
    expectProperty(QStringLiteral("Charging"), true);
    // While charging the level is published as -1, a value outside 0 to 100, so that clients can
    // tell "not known" from an empty battery.
    expectProperty(QStringLiteral("BatteryLevel"), -1);
    ASSERT_EQ(sim("unplug 2.4g"), "ok");
    // With the last connection gone the mouse object stays on the bus and its properties turn to
    // empty and false, so clients can go on reading it.
    expectProperty(QStringLiteral("Connections"), QStringList());
    expectProperty(QStringLiteral("SettingsWritable"), false);
    // Ordinary changes of the mouse, unplugging included, must not write anything to the service's
    // log.
    EXPECT_TRUE(logged.empty());
}

TEST_F(MouseServiceTest, ObjectManagerAndIntrospectionShowTheMouse)
{
    start({Link::Cable});
    // The object manager sits on the parent path, one level above the mouse, so the default path
    // of call() does not serve here.
    const QDBusMessage objects = call(QStringLiteral("GetManagedObjects"), {},
                                      QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                      QStringLiteral("/org/kestrova/Kestrova1"));
    ASSERT_EQ(objects.type(), QDBusMessage::ReplyMessage) << objects.errorMessage().toStdString();
    // The reply nests three levels: object path, then interface name, then property name with its
    // value. The lookups below walk down in that order.
    const auto managed = qdbus_cast<service::ManagedObjects>(objects.arguments().value(0).value<QDBusArgument>());
    ASSERT_EQ(managed.size(), 1);
    EXPECT_EQ(managed.firstKey().path(), kPath);
    EXPECT_EQ(managed.first().value(kService).value(QStringLiteral("Connections")).toStringList(),
              QStringList{QStringLiteral("cable")});

    const QDBusMessage xml = call(QStringLiteral("Introspect"), {}, QStringLiteral("org.freedesktop.DBus.Introspectable"));
    const QString text = xml.arguments().value(0).toString();
    // One or two members of each kind are looked for, methods, a property and a signal, since a
    // kind could be missing from the description while its calls still work.
    for (const char* member : {"name=\"SelectProfile\"", "name=\"Apply\"", "name=\"BatteryLevel\"", "name=\"Applied\""})
        EXPECT_TRUE(text.contains(QLatin1String(member))) << member;
}

// A check after the mouse came back (the cable plugged in again, the computer awake): held, it
// is told as verified, with the time; forgotten, the settings go out again and it is told as
// restored.
TEST_F(MouseServiceTest, SettingsChecksAreSignalledAndTheLastVerifiedTimeIsAProperty)
{
    start({Link::Cable});
    // Zero stands for no check having verified the settings yet; the first successful check below
    // turns it into a positive time.
    EXPECT_EQ(property("SettingsLastVerified").toLongLong(), 0);
    // Settings a mouse that forgets them no longer holds.
    program->runtime()->profiles().withLock([](ProfileStore& store, ProfileConfig&) {
        store.selectedRecord().lightMode = 5;
        store.selectedRecord().dpiValue[0] = 30;
    });
    // Puts the two changed values on the mouse, so that the program and the mouse agree before the
    // first check and that check can find them held.
    ASSERT_EQ(call(QStringLiteral("Apply")).type(), QDBusMessage::ReplyMessage);
    // Waits for at least n signals, counted from the start of the test, because the recorder is
    // not emptied between the steps. The exact contents are compared after each wait, so a wrong
    // or surplus entry still fails.
    const auto signalled = [&](std::size_t n) {
        return QTest::qWaitFor([&] { return recorder.settingsChecked.size() >= n; }, 10000);
    };
    // The cable plugged in again: the connection coming up is the trigger.
    ASSERT_EQ(sim("unplug cable"), "ok");
    ASSERT_EQ(sim("plug cable"), "ok");
    ASSERT_TRUE(signalled(1));
    EXPECT_EQ(recorder.settingsChecked, (std::vector<std::string>{"verified cable"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return property("SettingsLastVerified").toLongLong() > 0; }, 5000));
    EXPECT_FALSE(program->settingsVerifiedText().isEmpty());

    // Forgotten over a sleep of the computer: its wake-up is the trigger.
    ASSERT_EQ(sim("forget"), "ok");
    ASSERT_EQ(sim("resume"), "ok");
    // One signal is left from the cable, so three means two new ones: a check that still ends as
    // verified, then the one that finds the settings gone and ends as restored.
    ASSERT_TRUE(signalled(3));
    EXPECT_EQ(recorder.settingsChecked,
              (std::vector<std::string>{"verified cable", "verified cable", "restored cable"}));
    // Mode 5 was set in the profile and wiped by "forget", so finding it on the mouse again proves
    // the settings were really sent and not merely reported as restored.
    EXPECT_EQ(backend->simulation()->mouse().state().lighting.mode, 5);
}

// What Apply answers over the connections whose answers do not race the virtual clock (a
// receiver's and Bluetooth's acknowledgements come from their own threads; the end-to-end suite
// applies over those through the real program), and that the mouse took every frame it was sent.
struct ApplyCase {
    // The connection the mouse is started on, which is the only thing that differs in how the
    // cases are set up.
    Link link;
    const char* error; // empty: a reply
    // The groups expected as delivered, in order. In a case that ends in an error it is compared
    // with the list carried by the error, so an empty one says that nothing went out.
    std::vector<std::string> sent;
};

// Joins the fixture above with a test parameter, so each case gets a fresh bus, mouse and program
// and can choose its connection in the test body.
class ServiceApplyTest : public MouseServiceTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ServiceApplyTest, AnswersWithTheGroupsOrANamedError)
{
    const ApplyCase& c = GetParam();
    start({c.link});
    const QDBusMessage reply = call(QStringLiteral("Apply"));
    // Looks at the first character of the text: the terminating zero of an empty string is false
    // and leads to the branch for a reply.
    if (*c.error) {
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName().toStdString(), c.error);
        // Fatal, because at() below may not be called with an index past the end. Argument 0 is
        // the error text, argument 1 the delivered groups and argument 2 the remaining ones, which
        // must not be empty when Apply was refused.
        ASSERT_EQ(reply.arguments().size(), 3) << "the error carries the groups";
        EXPECT_EQ(groups(reply.arguments().at(1)), c.sent);
        EXPECT_FALSE(groups(reply.arguments().at(2)).empty());
    } else {
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(groups(reply.arguments().value(0)), c.sent);
    }
    EXPECT_EQ(backend->simulation()->mouse().refusedCount(), 0);
}

// Compared as a whole vector, so the order counts as well: "start" has to be first and "buttons"
// last.
const std::vector<std::string> kAllSent = {"start:sent", "dpi:sent", "lighting:sent", "polling:sent", "buttons:sent"};
INSTANTIATE_TEST_SUITE_P(
    Connections, ServiceApplyTest,
    ::testing::Values(ApplyCase{Link::Cable, "", kAllSent},
                      ApplyCase{Link::Receiver4kA, "org.kestrova.Kestrova1.Error.ReadOnlyConnection", {}}),
    [](const ::testing::TestParamInfo<ApplyCase>& param) {
        std::string name(linkName(param.param.link));
        // GoogleTest accepts only letters, digits and underscores in these names, so a link name
        // like "2.4g" would become "24g". The cast is needed because std::isalnum is undefined for
        // negative char values.
        name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }),
                   name.end());
        return name;
    });

TEST_F(MouseServiceTest, ProfilesChangeOverTheBusAndInTheWindow)
{
    start({Link::Cable}, false, Face::Window);
    windowed->showWindow();
    CMainWnd* window = windowed->window();
    ASSERT_NE(window, nullptr);
    const std::filesystem::path exported = dir / "first.pro";
    // The name is given in lower case although the profile is called "Profile1": profiles are
    // found without regard to case, and the selection below repeats this with "PROFILE1".
    ASSERT_EQ(call(QStringLiteral("ExportProfile"), {QStringLiteral("profile1"), QString::fromStdString(exported.string())}).type(),
              QDBusMessage::ReplyMessage);
    const QDBusMessage imported = call(QStringLiteral("ImportProfile"), {QString::fromStdString(exported.string())});
    ASSERT_EQ(imported.type(), QDBusMessage::ReplyMessage) << imported.errorMessage().toStdString();
    // The exported file carries the name "Profile1", which is taken, so the import appends a
    // suffix instead of replacing the existing profile. The reply is how a caller learns the name
    // actually used.
    EXPECT_EQ(imported.arguments().value(0).toString(), QStringLiteral("Profile1_1"));
    // Importing also selects the new profile, so the SelectProfile call that follows makes a real
    // change that can be announced.
    expectProperty(QStringLiteral("SelectedProfile"), QStringLiteral("Profile1_1"));

    const QDBusMessage selected = call(QStringLiteral("SelectProfile"), {QStringLiteral("PROFILE1")});
    ASSERT_EQ(selected.type(), QDBusMessage::ReplyMessage) << selected.errorMessage().toStdString();
    expectProperty(QStringLiteral("SelectedProfile"), QStringLiteral("Profile1"));
    EXPECT_EQ(window->paintManager().find<ui::List>("ms_5_list_profile").currentIndex(), 0)
        << "the window's list follows the selection";
}

// A button set over the bus changes the profile in the program's list: the current profile's
// change is on the window's button at once and reaches the mouse, another profile's is kept.
TEST_F(MouseServiceTest, SetButtonChangesTheProfileAndTheWindowAndTheMouseFollow)
{
    start({Link::Cable}, false, Face::Window);
    windowed->showWindow();
    CMainWnd* window = windowed->window();
    ASSERT_NE(window, nullptr);
    // Adds a second profile at index 1 without selecting it. The store is changed inside withLock,
    // as everywhere in these tests, because the runtime works on the same data.
    program->runtime()->profiles().withLock(
        [](ProfileStore& store, ProfileConfig&) { store.appendProfile(defaultProfile(u"Other")); });

    // The button number has to be unsigned: 3u travels as D-Bus type "u", while a plain 3 would
    // travel as "i" and be refused as a wrong argument type. The function name is matched without
    // regard to case.
    const QDBusMessage set = call(QStringLiteral("SetButton"), {QStringLiteral("PROFILE1"), 3u, QStringLiteral("Volume-Up")});
    ASSERT_EQ(set.type(), QDBusMessage::ReplyMessage) << set.errorMessage().toStdString();
    EXPECT_EQ(set.arguments().value(0).toString(), QStringLiteral("Profile1"));
    EXPECT_EQ(window->paintManager().findControl("ms_5_btn_key_3").textKey(), QStringLiteral("volume_up_text"))
        << "the window shows the new function at once";
    const ButtonTriple volumeUp{27, 0, 0};
    // Buttons count from 1 on the bus and from 0 in the mouse's array, so button 3 is index 2. The
    // wait is needed because sending to the mouse goes on after the call was answered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return backend->simulation()->mouse().state().buttons[2] == volumeUp; }, 5000))
        << "the current profile's change was sent";

    const QDBusMessage other = call(QStringLiteral("SetButton"), {QStringLiteral("other"), 4u, QStringLiteral("shortcut:ctrl+q")});
    ASSERT_EQ(other.type(), QDBusMessage::ReplyMessage) << other.errorMessage().toStdString();
    // The binding is copied out while the lock is held, so the checks below do not touch the
    // store. Index 1 is "Other" and index 3 is button 4.
    const ButtonBinding kept = program->runtime()->profiles().withLock(
        [](ProfileStore& store, ProfileConfig&) { return store.profile(1).buttons[3]; });
    EXPECT_EQ(kept.functionCode, kFunctionShortcut);
    EXPECT_EQ(kept.shortcutModifiers, kModifierCtrl);
    EXPECT_EQ(kept.shortcutKey, 0x14); // Q
    // Editing a profile that is not selected must leave the window's button and the selection
    // alone.
    EXPECT_EQ(window->paintManager().findControl("ms_5_btn_key_3").textKey(), QStringLiteral("volume_up_text"));
    EXPECT_EQ(property("SelectedProfile").toString(), QStringLiteral("Profile1"));
    EXPECT_EQ(backend->simulation()->mouse().refusedCount(), 0);
}

// Each bad call gets a named error, and nothing changes.
TEST_F(MouseServiceTest, BadCallsGetNamedErrors)
{
    start({Link::Receiver24});
    const std::filesystem::path folder = dir / "folder";
    std::filesystem::create_directories(folder);
    // Opening a FIFO for reading blocks until a writer appears, and none ever does here. Code that
    // opened it plainly would hang the thread that serves the bus.
    const std::filesystem::path fifo = dir / "fifo.macro";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path huge = dir / "huge.macro";
    { std::ofstream(huge) << ""; }
    // Grows the empty file to 1 GiB, 1 << 30 or 1073741824 bytes, without writing any data. It
    // checks that size alone is enough for a refusal, before the content is read into memory.
    std::filesystem::resize_file(huge, 1ull << 30);
    const std::filesystem::path shortFile = dir / "short.macro";
    std::ofstream(shortFile) << "not a macro";
    const std::filesystem::path store = dir / "ms_5" / "macro.data";

    const QString badFile = QStringLiteral("org.kestrova.Kestrova1.Error.BadFile");
    struct Case {
        const char* method;
        QVariantList args;
        QString error;
    };
    // Arguments of the wrong type or number get the bus's standard InvalidArgs, while well-typed
    // arguments with an unusable value get one of the program's own errors. So SetButton with a
    // signed 3 is InvalidArgs, with 3u and "teleport" it is NoSuchFunction, and with 0u or 19u it
    // is NoSuchButton.
    const Case cases[] = {
        {"SelectProfile", {QStringLiteral("nope")}, QStringLiteral("org.kestrova.Kestrova1.Error.NoSuchProfile")},
        {"SelectProfile", {42}, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")},
        {"Apply", {QStringLiteral("extra")}, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")},
        {"NoSuchMethod", {}, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")},
        {"ImportMacro", {QString::fromStdString(folder.string())}, badFile},
        {"ImportMacro", {QString::fromStdString(fifo.string())}, badFile},
        {"ImportMacro", {QString::fromStdString(huge.string())}, badFile},
        {"ImportMacro", {QString::fromStdString(shortFile.string())}, badFile},
        {"ImportMacro", {QStringLiteral("relative.macro")}, badFile},
        {"ImportProfile", {QString::fromStdString(huge.string())}, badFile},
        {"ApplyProfileFile", {QString::fromStdString(fifo.string())}, badFile},
        {"ExportMacro", {QStringLiteral("none"), QString::fromStdString((dir / "out.macro").string())},
         QStringLiteral("org.kestrova.Kestrova1.Error.NoSuchMacro")},
        {"ExportProfile", {QStringLiteral("Profile1"), QString::fromStdString(folder.string())}, badFile},
        {"ExportProfile", {QStringLiteral("Profile1"), QString::fromStdString(fifo.string())}, badFile},
        {"SetButton", {QStringLiteral("nope"), 3u, QStringLiteral("off")}, QStringLiteral("org.kestrova.Kestrova1.Error.NoSuchProfile")},
        {"SetButton", {QStringLiteral("Profile1"), 0u, QStringLiteral("off")}, QStringLiteral("org.kestrova.Kestrova1.Error.NoSuchButton")},
        {"SetButton", {QStringLiteral("Profile1"), 19u, QStringLiteral("off")}, QStringLiteral("org.kestrova.Kestrova1.Error.NoSuchButton")},
        {"SetButton", {QStringLiteral("Profile1"), 3u, QStringLiteral("teleport")}, QStringLiteral("org.kestrova.Kestrova1.Error.NoSuchFunction")},
        {"SetButton", {QStringLiteral("Profile1"), 3u, QStringLiteral("shortcut:a+b")}, QStringLiteral("org.kestrova.Kestrova1.Error.NoSuchFunction")},
        {"SetButton", {QStringLiteral("Profile1"), 1u, QStringLiteral("right-click")}, QStringLiteral("org.kestrova.Kestrova1.Error.BreaksRules")},
        {"SetButton", {QStringLiteral("Profile1"), 3, QStringLiteral("off")}, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")},
    };
    for (const Case& c : cases) {
        // All cases run against the same program one after another, so the checks after the loop
        // cover what they did together.
        const QDBusMessage reply = call(QLatin1String(c.method), c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.method;
        EXPECT_EQ(reply.errorName(), c.error) << c.method << " " << reply.errorMessage().toStdString();
    }
    // The new value is wrapped in a QDBusVariant because Set takes a variant as its third
    // argument; passed bare, it would be sent as a plain integer and fail for its type instead.
    const QDBusMessage set = call(QStringLiteral("Set"), {kService, QStringLiteral("BatteryLevel"),
                                                          QVariant::fromValue(QDBusVariant(5))},
                                  QStringLiteral("org.freedesktop.DBus.Properties"));
    EXPECT_EQ(set.errorName(), QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
    EXPECT_EQ(property("Profiles").toStringList(), QStringList{QStringLiteral("Profile1")});
    // Takes a copy of the selected profile under the lock, to look at the two buttons the refused
    // SetButton calls aimed at: 1, still the left click, and 3, still its default.
    const ProfileConfig unchanged = program->runtime()->profiles().withLock(
        [](ProfileStore& profiles, ProfileConfig&) { return profiles.selectedRecord(); });
    EXPECT_EQ(unchanged.buttons[0].functionCode, kFunctionLeftClick);
    EXPECT_EQ(unchanged.buttons[2].functionCode, defaultFunctionCode(3));
    EXPECT_TRUE(program->macros().empty());
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "the FIFO was neither opened nor replaced";
}

TEST_F(MouseServiceTest, AnImportedMacroIsKeptByTheProgram)
{
    start({Link::Receiver24});
    MacroRecord macro{};
    setWideText(macro.name, u"Combo");
    macro.actionCount = 1;
    macro.actions[0].kind = ACTION_PRESS;
    macro.actions[0].code = 0x04;
    macro.actions[0].delay = 10;
    const std::filesystem::path file = dir / "combo.macro";
    // Written with the program's own macro writer, so the import reads a file in the real format.
    ASSERT_TRUE(writeMacroFile(PlatformStoreFiles{}, file, macro));
    const QDBusMessage reply = call(QStringLiteral("ImportMacro"), {QString::fromStdString(file.string())});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The answer is the name stored inside the macro, "Combo", and not the file's name,
    // "combo.macro".
    EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("Combo"));
    // Checked in the program itself as well as through ListMacros, so that a listing made up from
    // the last import alone would not pass.
    ASSERT_EQ(program->macros().size(), 1u);
    const QDBusMessage listed = call(QStringLiteral("ListMacros"));
    const auto macros = qdbus_cast<service::BusMacros>(listed.arguments().value(0).value<QDBusArgument>());
    ASSERT_EQ(macros.size(), 1);
    EXPECT_EQ(macros[0].name, QStringLiteral("Combo"));
    EXPECT_EQ(macros[0].actionCount, 1u);
}

// A client of another user never reaches the service: the bus refuses its connection (its
// socket is open to others here, so that it is the bus that refuses, not the file system).
TEST_F(MouseServiceTest, AnotherUsersCallNeverReachesTheService)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running a client as another user needs root";
    start({Link::Cable});
    // The bits amount to mode 0711: other users may pass through the folder to the socket but not
    // list it. Without the search bit the connection would fail on the path before the bus had any
    // say.
    std::filesystem::permissions(bus.folder().path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                          std::filesystem::perms::others_exec);
    struct Run {
        int exitCode;
        std::string err;
    };
    // gdbus from a process of its own, while this thread keeps serving the call.
    const auto setButton = [&](const QStringList& asUser, const char* slot) {
        QProcess gdbus;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        gdbus.setProcessEnvironment(env);
        const QStringList call{QStringLiteral("/usr/bin/gdbus"), QStringLiteral("call"), QStringLiteral("--session"),
                               QStringLiteral("--dest"), kService, QStringLiteral("--object-path"), kPath,
                               QStringLiteral("--method"), QStringLiteral("org.kestrova.Kestrova1.SetButton"),
                               QStringLiteral("Profile1"), QLatin1String(slot), QStringLiteral("volume-up")};
        const QStringList all = asUser + call;
        gdbus.start(all.first(), all.mid(1));
        // Waits through the event loop and not with QProcess::waitForFinished(), which would stop
        // this thread from answering the call that gdbus is waiting for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return gdbus.state() == QProcess::NotRunning; }, 20000));
        // A gdbus that crashed is given as -1, so it cannot be mistaken for one that ended with
        // code 0.
        return Run{gdbus.exitStatus() == QProcess::NormalExit ? gdbus.exitCode() : -1,
                   gdbus.readAllStandardError().toStdString()};
    };
    // Reads the function straight from the program's selected profile, by the same button number
    // as was given to SetButton, so the check does not depend on what gdbus printed.
    const auto button = [&](std::size_t slot) {
        return program->runtime()->profiles().withLock(
            [&](ProfileStore& store, ProfileConfig&) { return buttonSlot(store.selectedRecord(), slot).functionCode; });
    };

    // The control run: it shows that the command line, the address and the service work, so the
    // failure of the second run can only come from the change of user.
    const Run own = setButton({}, "3");
    EXPECT_EQ(own.exitCode, 0) << own.err;
    EXPECT_EQ(button(3), 69) << "the same call of the bus's own user reaches the service";

    // Runs with user and group 65534 and no further groups. It aims at button 4, so the change the
    // first run made to button 3 cannot hide or imitate an effect of this one.
    const Run nobody = setButton({QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=65534"),
                                  QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")},
                                 "4");
    EXPECT_NE(nobody.exitCode, 0);
    // The failure has to come while connecting. An error returned by the method would also give a
    // non-zero exit code, but it would mean that the call got through.
    EXPECT_NE(nobody.err.find("Error connecting"), std::string::npos) << nobody.err;
    EXPECT_EQ(button(4), defaultFunctionCode(4)) << "the call reached the service";
}

// The bus going away: said once in the log, and the program goes on without it (the window and
// the mouse as before); when a bus listens at the same place again, the service is on it.
TEST_F(MouseServiceTest, TheBusGoingAwayIsSaidOnceAndTheServiceIsBackWithTheNextBus)
{
    start({Link::Cable});
    // Counts the matching log lines, so the test can wait for the first one and later insist that
    // there was no second.
    const auto lost = [&] {
        return std::count_if(logged.begin(), logged.end(),
                             [](const QString& line) { return line.contains(QLatin1String("went away")); });
    };
    bus.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost() > 0; }, 5000)) << "the bus's end was not noticed";

    ASSERT_EQ(sim("battery 40"), "ok");
    // Read from the host directly, as there is no bus to ask; it shows that the mouse is still
    // followed without one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->state().batteryLevel == 40; }, 5000));
    program->runtime()->profiles().withLock([](ProfileStore& store, ProfileConfig&) { store.selectedRecord().debounceTime = 9; });
    std::optional<JobOutcome> applied;
    // The assignment is handed to the thread of qApp, the one that waits below, so applied is not
    // written from another thread while it is being read. The outcome is captured by value because
    // the reference passed in may end before the assignment runs.
    host->apply([&](const JobOutcome& outcome) { QMetaObject::invokeMethod(qApp, [&, outcome] { applied = outcome; }); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.has_value(); }, 10000));
    EXPECT_TRUE(applied->apply.reachedMouse());
    EXPECT_EQ(backend->simulation()->mouse().state().debounce, 9);

    bus.restart();
    // The old client connection ended with the old bus, so a new one is opened, under a name of
    // its own.
    client = bus.connect(QStringLiteral("client-after"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.interface()->isServiceRegistered(kService).value(); }, 10000))
        << "the service did not take its name on the new bus";
    // The level changed while no bus was there. The service has to publish the current state on
    // its return and not the one it last announced.
    EXPECT_EQ(property("BatteryLevel").toInt(), 40);
    EXPECT_EQ(lost(), 1);
}

TEST(BusAddress, TheSocketPathIsTheFirstUnixPathOfTheAddress)
{
    struct Case {
        const char* address;
        std::optional<std::string> path;
    };
    // Addresses are separated by ";" and their keys by ",", and "%20" decodes to a space. In the
    // third case the abstract socket has no file and is skipped, so the second address gives
    // "/tmp/b"; in the fourth the path is found after another key. A cut-off escape such as "%2"
    // makes the path unusable, which gives no value.
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
        {"unix:path=/tmp/a%20b/bus,guid=0123", "/tmp/a b/bus"},
        {"unix:abstract=/tmp/dbus-X,guid=1;unix:path=/tmp/b", "/tmp/b"},
        {"unix:guid=1,path=/tmp/c", "/tmp/c"},
        {"unix:abstract=/tmp/dbus-X", std::nullopt},
        {"tcp:host=localhost,port=1", std::nullopt},
        {"unix:path=/tmp/bad%2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service::socketPathOf(c.address), c.path) << c.address;
    // The way there and back: the space, comma and semicolon in the path have to be escaped when
    // the address is built, otherwise the last two would be read as separators and cut the path
    // short.
    EXPECT_EQ(service::socketPathOf(service::unixPathAddress("/tmp/a b,c;d/bus")), "/tmp/a b,c;d/bus");
}

// The desktop's variables unset for as long as it lives: the window follows no real desktop.
class NoDesktop {
public:
    NoDesktop()
    {
        for (auto& [name, value] : saved_) {
            // The text is copied before the variable is unset, because the pointer from getenv
            // need not stay valid after that.
            if (const char* v = std::getenv(name))
                value = v;
            ::unsetenv(name);
        }
    }
    ~NoDesktop()
    {
        for (const auto& [name, value] : saved_)
            if (value)
                ::setenv(name, value->c_str(), 1);
    }
    // Not copyable, because each copy would write the saved values back at its own end, the first
    // of them while the variables should still be unset.
    NoDesktop(const NoDesktop&) = delete;
    NoDesktop& operator=(const NoDesktop&) = delete;

private:
    // No value means the variable was not set, which is different from being set to an empty text.
    std::pair<const char*, std::optional<std::string>> saved_[3] = {
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"XDG_CURRENT_DESKTOP", std::nullopt}};
};

// kestrova-ctl's rule edits over the bus: the open rules window shows them at once, every change
// (the window's own too) is announced and saved, and bad edits get named errors and change nothing.
TEST_F(MouseServiceTest, RulesChangeOverTheBusAndShowInTheOpenRulesWindow)
{
    // Has to come before start(), so that the program is created with the variables already unset.
    // As the first local it is also destroyed last, after the rules window.
    const NoDesktop noDesktop;
    start({Link::Receiver24}, true);
    // The program is started with followFocus on, and this is the object both the service and the
    // rules window edit, which is why a change made by one shows in the other.
    AppSwitching* switching = program->appSwitching();
    ASSERT_NE(switching, nullptr);
    CAppRulesWnd rulesWindow(resources, *switching);
    ASSERT_TRUE(rulesWindow.create(nullptr, ui::WindowStyle::Dialog).ok());
    rulesWindow.show();
    auto* rows = rulesWindow.widget()->findChild<QListWidget*>(QStringLiteral("app_rules_list"));
    ASSERT_NE(rows, nullptr);
    // An answer that cannot be read as rules becomes an empty set, so the size checks that follow
    // fail instead of a missing value being used.
    const auto rulesOf = [](const QDBusMessage& reply) {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return service::rulesFromBus(reply.arguments()).value_or(AppRules{});
    };

    // An edit answers with the complete list as it is afterwards, so a client needs no second
    // call; the ListRules call below has to give the same.
    const AppRules added = rulesOf(call(QStringLiteral("AddRule"), {QStringLiteral("org.example.Game"), QStringLiteral("PROFILE1")}));
    ASSERT_EQ(added.rules().size(), 1u);
    EXPECT_EQ(added.rules()[0].match.appId, "org.example.Game");
    EXPECT_EQ(added.rules()[0].profile, u"Profile1") << "kept under the profile's own spelling";
    // Checked without a wait: the open window already shows the rule by the time the answer has
    // arrived.
    ASSERT_EQ(rows->count(), 1);
    EXPECT_EQ(rows->item(0)->text(), QStringLiteral("org.example.Game  →  Profile1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.rulesChanged == 1; }, 5000));
    EXPECT_EQ(rulesOf(call(QStringLiteral("ListRules"))), added);

    const QString invalid = QStringLiteral("org.kestrova.Kestrova1.Error.InvalidArgument");
    const QString wrongTypes = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    struct Case {
        const char* method;
        QVariantList args;
        QString error;
    };
    // The application id is refused when it holds an escape character, is empty or is 256
    // characters long. RemoveRule counts from 0, so with a single rule the index 1 is just past
    // the end, and "0" as text fails for its type.
    const Case cases[] = {
        {"AddRule", {QStringLiteral("org.example.Tool"), QStringLiteral("nope")}, QStringLiteral("org.kestrova.Kestrova1.Error.NoSuchProfile")},
        {"AddRule", {QStringLiteral("bad\x1b[2Jid"), QStringLiteral("Profile1")}, invalid},
        {"AddRule", {QString(), QStringLiteral("Profile1")}, invalid},
        {"AddRule", {QString(256, u'a'), QStringLiteral("Profile1")}, invalid},
        {"AddRule", {QStringLiteral("org.example.Tool")}, wrongTypes},
        {"RemoveRule", {1u}, invalid},
        {"RemoveRule", {QStringLiteral("0")}, wrongTypes},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = call(QLatin1String(c.method), c.args);
        EXPECT_EQ(reply.errorName(), c.error) << c.method << " " << reply.errorMessage().toStdString();
    }
    EXPECT_EQ(rulesOf(call(QStringLiteral("ListRules"))), added) << "a refused edit changes nothing";

    // A rule added in the window is announced as one added over the bus is.
    rulesWindow.widget()->findChild<QLineEdit*>(QStringLiteral("app_rules_app"))->setText(QStringLiteral("org.example.Tool"));
    // Goes through the window's own button, with the profile left as the window offers it; the row
    // checked further down shows that this is Profile1.
    rulesWindow.widget()->findChild<QPushButton*>(QStringLiteral("app_rules_add"))->click();
    // Exactly 2, so this also shows that none of the refused edits above was announced.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.rulesChanged == 2; }, 5000));

    // With two rules in the list, removing index 0 takes away the Game rule and moves the Tool
    // rule up into its place.
    const AppRules removed = rulesOf(call(QStringLiteral("RemoveRule"), {0u}));
    ASSERT_EQ(removed.rules().size(), 1u);
    EXPECT_EQ(removed.rules()[0].match.appId, "org.example.Tool");
    ASSERT_EQ(rows->count(), 1);
    EXPECT_EQ(rows->item(0)->text(), QStringLiteral("org.example.Tool  →  Profile1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.rulesChanged == 3; }, 5000));
    // Has to come before the file is read, so that a save still waiting is on disk by then.
    switching->flush();
    const PlatformStoreFiles files;
    // Loads the rules from the file with a reader of its own, independent of the running program,
    // and compares them with what the bus answered last.
    EXPECT_EQ(AppRulesFile(files, AppRulesFile::filePathIn(files, dir.path())).load().rules, removed);
}

} // namespace
} // namespace kestrova::test

#include "mouse_service_test.moc"
