#include "shell/program.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>
#include <string>
#include <vector>

#include "common/messages.h"
#include "install_layout.h"
#include "platform/hook_module.h"
#include "platform/program_folders.h"
#include "platform/xkb/xkb_keyboard_layout.h"
#include "shell/desktop_notifier.h"
#include "shell/device_backend.h"
#include "shell/main_window.h"
#include "shell/program_options.h"
#include "shell/shell_settings.h"
#include "shell/single_instance.h"
#include "shell/system_language.h"
#include "shell/termination_signals.h"
#include "ui/resource_manager.h"

#ifndef KESTROVA_WEBSITE_URL
#define KESTROVA_WEBSITE_URL "https://kestrova.example/"
#endif

namespace kestrova {

namespace {

constexpr char kStyleSheet[] = "kestrova.qss";

void log(const QString& line) { std::fprintf(stderr, "kestrova: %s\n", line.toLocal8Bit().constData()); }

void applyStyleSheet(QApplication& app, const QString& folder)
{
    QFile file(QDir(folder).filePath(QLatin1String(kStyleSheet)));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(QStringLiteral("style sheet %1: %2 (the windows keep the system's look)")
                .arg(file.fileName(), file.errorString()));
        return;
    }
    app.setStyleSheet(QString::fromUtf8(file.readAll()));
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

} // namespace

int runProgram(int argc, char** argv)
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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QGuiApplication::setDesktopFileName(QLatin1String(layout::kApplicationId));
    // Hidden to the tray is still running; only "exit" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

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

    const QString skins = QString::fromStdString(skinFolder().string());
    applyStyleSheet(app, skins);
    const std::filesystem::path data = dataFolder();
    std::unique_ptr<DeviceBackend> backend = makeBackend(options);

    ui::ResourceManager resources(skins);
    std::unique_ptr<KeyboardLayout> keyboardLayout = XkbKeyboardLayout::session();
    if (!keyboardLayout) {
        log(QStringLiteral("no keyboard layout could be read; keys are named as on a US keyboard"));
        keyboardLayout = std::make_unique<UsKeyboardLayout>();
    }
    DesktopNotifier notifier(QDBusConnection::sessionBus(), QLatin1String(layout::kApplicationId), log);
    // CONFIG.ini and the autostart entry are written on this saver's thread, never on the UI
    // thread; it writes what is still pending when the program ends.
    BackgroundSaver settingsSaver("settings-saver");
    ShellSettings settings(SettingsFile::inDataFolder(data),
                           AutostartEntry(autostartEntryPath(), QCoreApplication::applicationFilePath().toStdString()),
                           [](std::string_view line) { log(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))); },
                           &settingsSaver);
    // The hook module listens to the whole X session. Without it (no X display, no module) the
    // macro editor takes keys and clicks from its own window.
    HookModule hook;
    const bool globalHook = hook.entryCount() == kHookEntryCount;
    if (!globalHook)
        log(QStringLiteral("input hook: %1; recording sees only the program's own windows")
                .arg(QString::fromStdString(hook.loadError())));
    CMainWnd window(resources,
                    MainWindowParts{settings, *backend, data, systemUiLocaleName(), KESTROVA_WEBSITE_URL,
                                    [] { QCoreApplication::exit(kExitNormal); },
                                    [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); },
                                    nullptr, nullptr, keyboardLayout.get(), &hook,
                                    !globalHook, &notifier});
    if (const ui::UiStatus created = window.create(nullptr, ui::WindowStyle::Main); !created) {
        log(created.error());
        QMessageBox::critical(nullptr, QStringLiteral("Kestrova"),
                              QStringLiteral("Kestrova cannot start: its main skin could not be loaded.\n\n%1")
                                  .arg(created.error()));
        return kExitCannotStart;
    }
    window.centerWindow();
    window.show();
    if (!window.startupProblems().isEmpty())
        QMessageBox::warning(window.widget(), QStringLiteral("Kestrova"), window.startupProblems().join(u'\n'));

    if (instance)
        QObject::connect(instance.get(), &SingleInstance::showRequested, &app,
                         [&window] { window.post(UM_SHOW_MAIN_WINDOW); });
    TerminationSignals termination;
    if (termination.ok())
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &app,
                         [&window] { window.exitProgram(); });
    else
        log(termination.error());

    QApplication::exec();
    window.shutdown();
    return kExitNormal;
}

} // namespace kestrova
