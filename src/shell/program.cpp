#include "shell/program.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "battery/memory_battery_history.h"
#include "common/messages.h"
#include "install_layout.h"
#include "platform/control_socket.h"
#include "platform/hook_module.h"
#include "platform/program_folders.h"
#include "connection/bluez/bluez_battery_provider.h"
#include "platform/sqlite/sqlite_battery_history.h"
#include "platform/store_lock.h"
#include "shell/battery_clocks.h"
#include "platform/xkb/xkb_keyboard_layout.h"
#include "shell/desktop_notifier.h"
#include "backend/device_backend.h"
#include "shell/main_window.h"
#include "shell/program_runtime.h"
#include "shell/paint_report.h"
#include "service/bus_address.h"
#include "service/bus_types.h"
#include "service/mouse_service.h"
#include "shell/program_mouse_host.h"
#include "shell/program_options.h"
#include "shell/shell_settings.h"
#include "shell/single_instance.h"
#include "shell/system_language.h"
#include "shell/termination_signals.h"
#include "ui/font_warm_up.h"
#include "ui/program_style.h"
#include "ui/resource_manager.h"

#ifndef KESTROVA_WEBSITE_URL
#define KESTROVA_WEBSITE_URL ""
#endif

namespace kestrova {

namespace {

// A writer of kestrova-ctl holds the stores for a moment; the start waits that long at most.
constexpr std::chrono::milliseconds kStoreWriterWait{5000};

void log(const QString& line) { std::fprintf(stderr, "kestrova: %s\n", line.toLocal8Bit().constData()); }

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
        log(QString::fromStdString(note));
    if (const auto socket = backend->controlSocket()) {
        std::printf("Simulated mouse control socket: %s\n", socket->c_str());
        std::fflush(stdout);
    }
    return backend;
}

// The battery history: in memory for the simulated mouse, whose battery is no real one; else the
// SQLite file, whose troubles the user hears of once, as a notification and in the log.
std::unique_ptr<BatteryHistory> makeBatteryHistory(const ProgramOptions& options, ui::ResourceManager& resources,
                                                   DesktopNotifier& notifier)
{
    if (options.simulate)
        return std::make_unique<MemoryBatteryHistory>();
    const QString path = QString::fromStdString(batteryHistoryFile().string());
    auto tell = [&resources, &notifier](HistoryProblem problem, const QString& detail) {
        const char* key = problem == HistoryProblem::MovedAside ? "battery_history_moved_text" : "battery_history_unwritable_text";
        const QString text = resources.getText(key).replace(QStringLiteral("%1"), detail);
        log(text);
        notifier.show(resources.getText("battery_history_text"), text, false);
    };
    return std::make_unique<SqliteBatteryHistory>(
        path,
        [tell](HistoryProblem problem, const QString& detail) {
            // From the history's writer thread to the UI thread.
            QMetaObject::invokeMethod(qApp, [tell, problem, detail] { tell(problem, detail); }, Qt::QueuedConnection);
        },
        [] { return readBatteryClocks().wall; });
}

} // namespace

namespace {

// One run of the program. windowWanted: set when a run in the background, which loads no widget
// code, is asked for its window; the program then starts again in its place.
int runUntilExit(int argc, char** argv, bool& windowWanted)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ProgramOptions options = parseProgramOptions(args);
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

    ensureRuntimeFolder();
    // In the background the program is the device side and the session service only: no
    // display connection, no widgets, no style.
    const std::unique_ptr<QCoreApplication> application =
        options.background ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("kestrova"));
    if (!options.background) {
        QGuiApplication::setDesktopFileName(QLatin1String(layout::kApplicationId));
        // Hidden to the tray is still running; only "exit" ends the program.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // In the tray at login, the window is built only when the user asks for it.
    const bool withWindow = !options.background && !options.autostart;
    // The window's first text waits for the system's fonts unless they are looked up meanwhile.
    std::optional<ui::FontWarmUp> fonts;
    if (withWindow)
        fonts.emplace();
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
        log(termination.error());

    QString error;
    std::unique_ptr<SingleInstance> instance;
    if (const auto folder = instanceFolder(&error)) {
        instance = std::make_unique<SingleInstance>(*folder);
        const SingleInstance::Start start = instance->start();
        if (start == SingleInstance::Start::AlreadyRunning)
            return kSecondInstanceExitCode;
        if (start == SingleInstance::Start::Unavailable)
            log(QStringLiteral("running without the single-instance lock: %1").arg(instance->error()));
    } else {
        log(QStringLiteral("running without the single-instance lock: %1").arg(error));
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
        log(QStringLiteral("another instance is running on %1").arg(QString::fromStdString(data.string())));
        return kSecondInstanceExitCode;
    case StoreLock::Result::Busy:
        log(QStringLiteral("kestrova-ctl is still writing the stores in %1; going on")
                .arg(QString::fromStdString(data.string())));
        break;
    case StoreLock::Result::Failed:
        log(QStringLiteral("running without the lock on the stores: %1").arg(QString::fromStdString(stores.error())));
        break;
    }

    const QString skins = QString::fromStdString(skinFolder().string());
    std::unique_ptr<DeviceBackend> backend = makeBackend(options);

    ui::ResourceManager resources(skins);
    // A skin is checked once and kept checked for the starts that follow.
    if (const std::filesystem::path cache = cacheFolder(); !cache.empty())
        resources.skins().useCache(cache / "skins");
    // Key names and the input hook serve the window's page, which the background never builds.
    std::unique_ptr<KeyboardLayout> keyboardLayout = options.background ? nullptr : XkbKeyboardLayout::session();
    if (!keyboardLayout) {
        if (!options.background)
            log(QStringLiteral("no keyboard layout could be read; keys are named as on a US keyboard"));
        keyboardLayout = std::make_unique<UsKeyboardLayout>();
    }
    DesktopNotifier notifier([] { return QDBusConnection::sessionBus(); }, QLatin1String(layout::kApplicationId), log);
    // CONFIG.ini and the autostart entry are written on this saver's thread, never on the UI
    // thread; it writes what is still pending when the program ends.
    BackgroundSaver settingsSaver("settings-saver");
    ShellSettings settings(SettingsFile::inDataFolder(data),
                           AutostartEntry(autostartEntryPath(), QCoreApplication::applicationFilePath().toStdString()),
                           [](std::string_view line) { log(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))); },
                           &settingsSaver);
    // The hook module listens to the whole X session. Without it (no X display, no module) the
    // macro editor takes keys and clicks from its own window.
    std::optional<HookModule> hook;
    if (!options.background)
        hook.emplace();
    const bool globalHook = hook && hook->entryCount() == kHookEntryCount;
    if (hook && !globalHook)
        log(QStringLiteral("input hook: %1; recording sees only the program's own windows")
                .arg(QString::fromStdString(hook->loadError())));
    const std::unique_ptr<BatteryHistory> batteryHistory = makeBatteryHistory(options, resources, notifier);
    // The desktop's power panel learns the mouse's level over Bluetooth from BlueZ.
    std::unique_ptr<BluezBatteryProvider> batteryProvider;
    if (!options.simulate)
        batteryProvider = std::make_unique<BluezBatteryProvider>(log);
    ProgramRuntime program(resources,
                           ProgramParts{settings, *backend, data, systemUiLocaleName(), KESTROVA_WEBSITE_URL,
                                        [] { QCoreApplication::exit(kExitNormal); },
                                        [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); },
                                        nullptr, nullptr, keyboardLayout.get(), hook ? &*hook : nullptr, !globalHook,
                                        nullptr, &notifier, options.background, batteryHistory.get(), true,
                                        [&batteryProvider](std::optional<int> level) {
                                            if (batteryProvider)
                                                batteryProvider->setLevel(level);
                                        }});
    if (options.background) {
        program.setWindowElsewhere([&windowWanted] {
            windowWanted = true;
            QCoreApplication::exit(kExitNormal);
        });
    } else {
        // The look is read when the first window is wanted: the tray at login needs none.
        program.setBeforeFirstWindow([&app, skins] {
            if (const ui::UiStatus styled = ui::applyProgramStyle(static_cast<QApplication&>(app), skins); !styled)
                log(styled.error() + QStringLiteral(" (the windows keep the system's look)"));
        });
    }
    // The session service: kestrova-ctl, scripts and desktop helpers reach the mouse and the
    // stores through this program while it runs, with or without its window.
    ProgramMouseHost host(program);
    service::MouseService service(host, log);
    program.setServiceEvents({[&service] { service.stateChanged(); },
                              [&service](const ApplyResult& result) { service.applied(result); },
                              [&host](const ReadBackResult& result) { host.readBackEnded(result); },
                              [&service](int level) { service.batteryLow(level); },
                              [&service](const std::string& outcome, const std::string& connection, const std::string& reason) {
                                  service.settingsChecked(outcome, connection, reason);
                              },
                              [&service] { service.rulesChanged(); }});
    if (const ui::UiStatus started = program.start(withWindow); !started) {
        log(started.error());
        QMessageBox::critical(nullptr, QStringLiteral("Kestrova"),
                              QStringLiteral("Kestrova cannot start: its main skin could not be loaded.\n\n%1")
                                  .arg(started.error()));
        return terminating ? kExitNormal : kExitCannotStart;
    }
    if (const std::optional<std::string> socket = sessionBusSocket())
        service.comeBackAt(*socket);
    service.start(QDBusConnection::sessionBus());
    std::unique_ptr<PaintReport> paints;
    if (options.autostart && !options.background)
        program.startInTray();
    if (PaintReport::wanted())
        paints = std::make_unique<PaintReport>([&program]() -> QWidget* {
            return program.window() ? program.window()->widget() : nullptr;
        });
    if (withWindow)
        program.window()->show();
    // What went wrong at start is said at start, in the tray too (over the window, built for it
    // but not shown); in the background only the log says it.
    if (!options.background && !program.startupProblems().isEmpty() && !terminating)
        if (CMainWnd* window = program.ensureWindow())
            QMessageBox::warning(window->widget(), QStringLiteral("Kestrova"), program.startupProblems().join(u'\n'));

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

} // namespace

int runProgram(int argc, char** argv)
{
    bool windowWanted = false;
    const int code = runUntilExit(argc, argv, windowWanted);
    if (!windowWanted)
        return code;
    // Everything of the run above is closed: the stores saved, the locks and the bus name given
    // up. The program starts again as the same process (the session's service manager keeps
    // following it), with its window.
    std::vector<char*> again;
    for (int i = 0; i < argc; ++i)
        if (std::string_view(argv[i]) != "--background")
            again.push_back(argv[i]);
    again.push_back(nullptr);
    ::execv("/proc/self/exe", again.data());
    std::fprintf(stderr, "kestrova: could not start again with the window: %s\n", std::strerror(errno));
    return kExitCannotStart;
}

} // namespace kestrova
