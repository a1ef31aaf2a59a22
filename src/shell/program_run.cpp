#include "shell/program_run.h"

#include <QDBusConnection>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "backend/device_backend.h"
#include "battery/memory_battery_history.h"
#include "connection/bluez/bluez_battery_provider.h"
#include "install_layout.h"
#include "platform/control_socket.h"
#include "platform/program_files.h"
#include "platform/program_folders.h"
#include "platform/sqlite/sqlite_battery_history.h"
#include "platform/store_lock.h"
#include "service/bus_address.h"
#include "service/bus_types.h"
#include "service/mouse_service.h"
#include "shell/battery_clocks.h"
#include "shell/desktop_notifier.h"
#include "shell/program_mouse_host.h"
#include "shell/shell_settings.h"
#include "shell/single_instance.h"
#include "shell/system_language.h"
#include "shell/termination_signals.h"
#include "ui/text_resources.h"

namespace kestrova {

void logLine(const QString& line) { std::fprintf(stderr, "kestrova: %s\n", line.toLocal8Bit().constData()); }

namespace {

// A writer of kestrova-ctl holds the stores for a moment; the start waits that long at most.
constexpr std::chrono::milliseconds kStoreWriterWait{5000};

// Where the session's bus listens, as the bus library finds it: the address it is given, else
// the runtime folder's socket.
std::optional<std::string> sessionBusSocket()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return service::socketPathOf(address.toStdString());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return std::nullopt;
    return runtime.toStdString() + "/bus";
}

// Qt and the program's sockets want a private runtime folder. Where XDG_RUNTIME_DIR is missing or
// unusable (a session without a login manager, su, CI) the program's own folder stands in, so
// that Qt neither warns nor falls back to a folder of its own choosing.
void ensureRuntimeFolder()
{
    std::string error;
    if (const auto folder = controlSocketFolder(error))
        ::setenv("XDG_RUNTIME_DIR", folder->c_str(), 1);
}

std::unique_ptr<DeviceBackend> makeBackend(const ProgramOptions& options)
{
    std::unique_ptr<DeviceBackend> backend =
        options.simulate ? DeviceBackend::simulated(*options.simulate) : DeviceBackend::hardware();
    for (const std::string& note : backend->notes())
        logLine(QString::fromStdString(note));
    if (const auto socket = backend->controlSocket()) {
        std::printf("Simulated mouse control socket: %s\n", socket->c_str());
        std::fflush(stdout);
    }
    return backend;
}

// The battery history: in memory for the simulated mouse, whose battery is no real one; else the
// SQLite file, whose troubles the user hears of once, as a notification and in the log.
std::unique_ptr<BatteryHistory> makeBatteryHistory(const ProgramOptions& options, ui::TextResources& resources,
                                                   DesktopNotifier& notifier)
{
    if (options.simulate)
        return std::make_unique<MemoryBatteryHistory>();
    const QString path = QString::fromStdString(batteryHistoryFile().string());
    auto tell = [&resources, &notifier](HistoryProblem problem, const QString& detail) {
        const char* key = problem == HistoryProblem::MovedAside ? "battery_history_moved_text" : "battery_history_unwritable_text";
        const QString text = resources.getText(key).replace(QStringLiteral("%1"), detail);
        logLine(text);
        notifier.show(resources.getText("battery_history_text"), text, false);
    };
    return std::make_unique<SqliteBatteryHistory>(
        path,
        [tell](HistoryProblem problem, const QString& detail) {
            // From the history's writer thread to the UI thread.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [tell, problem, detail] { tell(problem, detail); },
                                      Qt::QueuedConnection);
        },
        [] { return readBatteryClocks().wall; });
}

} // namespace

std::optional<int> answerWithoutRunning(const ProgramOptions& options)
{
    if (options.help) {
        std::fputs(programUsage().c_str(), stdout);
        return kExitNormal;
    }
    if (options.version) {
        std::printf("kestrova %s\n", KESTROVA_VERSION);
        return kExitNormal;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "kestrova: %s\n%s", options.error.c_str(), programUsage().c_str());
        return kExitCannotStart;
    }
    return std::nullopt;
}

int runProgramOnce(int argc, char** argv, const ProgramOptions& options, RunFace& face)
{
    ensureRuntimeFolder();
    const std::unique_ptr<QCoreApplication> application = face.application(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("kestrova"));
    // Before any bus connection exists (the Bluetooth battery opens the system bus early): a
    // type registered while a connection's thread already reads messages can miss them.
    service::registerBusTypes();

    // SIGTERM and SIGINT end the program the way "exit" does, from the first window on (a
    // message box at start-up included): every event loop ends, and the way out below removes
    // what the program created. A request that comes before the main loop runs is kept.
    bool terminating = false;
    TerminationSignals termination;
    if (termination.ok())
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, [&terminating] {
            terminating = true;
            QCoreApplication::exit(kExitNormal);
        });
    else
        logLine(termination.error());

    QString error;
    std::unique_ptr<SingleInstance> instance;
    if (const auto folder = instanceFolder(&error)) {
        instance = std::make_unique<SingleInstance>(*folder);
        const SingleInstance::Start start = instance->start();
        if (start == SingleInstance::Start::AlreadyRunning)
            return kSecondInstanceExitCode;
        if (start == SingleInstance::Start::Unavailable)
            logLine(QStringLiteral("running without the single-instance lock: %1").arg(instance->error()));
    } else {
        logLine(QStringLiteral("running without the single-instance lock: %1").arg(error));
    }

    // The program owns its stores while it runs; this lock also keeps to one instance where no
    // private runtime folder could be had for the one above.
    const std::filesystem::path data = dataFolder();
    StoreLock stores(storeFolder(data));
    SteadyClock clock;
    switch (stores.take(StoreLock::Holder::Program, clock, kStoreWriterWait)) {
    case StoreLock::Result::Taken:
        break;
    case StoreLock::Result::ProgramRuns:
        logLine(QStringLiteral("another instance is running on %1").arg(QString::fromStdString(data.string())));
        return kSecondInstanceExitCode;
    case StoreLock::Result::Busy:
        logLine(QStringLiteral("kestrova-ctl is still writing the stores in %1; going on")
                    .arg(QString::fromStdString(data.string())));
        break;
    case StoreLock::Result::Failed:
        logLine(QStringLiteral("running without the lock on the stores: %1").arg(QString::fromStdString(stores.error())));
        break;
    }

    std::unique_ptr<DeviceBackend> backend = makeBackend(options);
    const std::unique_ptr<ui::TextResources> texts = face.resources(QString::fromStdString(skinFolder().string()));
    ui::TextResources& resources = *texts;
    DesktopNotifier notifier([] { return QDBusConnection::sessionBus(); }, QLatin1String(layout::kApplicationId), logLine);
    // CONFIG.ini and the autostart entry are written on this saver's thread, never on the UI
    // thread; it writes what is still pending when the program ends. The entry starts the
    // program with its window, whichever of the two runs.
    BackgroundSaver settingsSaver("settings-saver");
    ShellSettings settings(SettingsFile::inDataFolder(data),
                           AutostartEntry(autostartEntryPath(), windowedProgramFile(runningProgramFile()).string()),
                           [](std::string_view line) { logLine(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))); },
                           &settingsSaver);
    const std::unique_ptr<BatteryHistory> batteryHistory = makeBatteryHistory(options, resources, notifier);
    // The desktop's power panel learns the mouse's level over Bluetooth from BlueZ.
    std::unique_ptr<BluezBatteryProvider> batteryProvider;
    if (!options.simulate)
        batteryProvider = std::make_unique<BluezBatteryProvider>(logLine);
    ProgramParts parts{settings, *backend, data, systemUiLocaleName(), "", [] { QCoreApplication::exit(kExitNormal); }, {}};
    parts.notifier = &notifier;
    parts.batteryHistory = batteryHistory.get();
    parts.followFocus = true;
    parts.bluetoothBattery = [&batteryProvider](std::optional<int> level) {
        if (batteryProvider)
            batteryProvider->setLevel(level);
    };
    face.completeParts(parts);
    const std::unique_ptr<ProgramCore> running = face.program(resources, std::move(parts));
    ProgramCore& program = *running;
    // The session service: kestrova-ctl, scripts and desktop helpers reach the mouse and the
    // stores through this program while it runs, with or without its window.
    ProgramMouseHost host(program);
    service::MouseService service(host, logLine);
    program.setServiceEvents({[&service] { service.stateChanged(); },
                              [&service](const ApplyResult& result) { service.applied(result); },
                              [&host](const ReadBackResult& result) { host.readBackEnded(result); },
                              [&service](int level) { service.batteryLow(level); },
                              [&service](const std::string& outcome, const std::string& connection, const std::string& reason) {
                                  service.settingsChecked(outcome, connection, reason);
                              },
                              [&service] { service.rulesChanged(); }});
    if (!face.start())
        return terminating ? kExitNormal : kExitCannotStart;
    if (const std::optional<std::string> socket = sessionBusSocket())
        service.comeBackAt(*socket);
    service.start(QDBusConnection::sessionBus());
    face.started(terminating);

    if (instance)
        QObject::connect(instance.get(), &SingleInstance::showRequested, &app,
                         [&program] { program.post(message::ShowMainWindow{}); });
    if (!terminating) {
        QObject::disconnect(&termination, nullptr, &app, nullptr);
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &app,
                         [&program] { program.exitProgram(); });
        QCoreApplication::exec();
    }
    // No call is taken while the device side goes; the worker is joined before the service goes.
    service.stop();
    program.shutdown();
    return kExitNormal;
}

} // namespace kestrova
