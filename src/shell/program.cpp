#include "shell/program.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "install_layout.h"
#include "platform/hook_module.h"
#include "platform/program_files.h"
#include "platform/program_folders.h"
#include "platform/xkb/xkb_keyboard_layout.h"
#include "shell/main_window.h"
#include "shell/paint_report.h"
#include "shell/program_exec.h"
#include "shell/program_run.h"
#include "shell/program_runtime.h"
#include "ui/font_warm_up.h"
#include "ui/program_style.h"
#include "ui/resource_manager.h"

#ifndef KESTROVA_WEBSITE_URL
#define KESTROVA_WEBSITE_URL ""
#endif

namespace kestrova {

namespace {

// The windowed program's application. The window's first text waits for the system's fonts
// unless they are looked up meanwhile; that lookup ends before the application does.
class WindowedApplication final : public QApplication {
public:
    WindowedApplication(int& argc, char** argv, bool withWindow) : QApplication(argc, argv)
    {
        if (withWindow)
            fonts_.emplace();
    }

private:
    std::optional<ui::FontWarmUp> fonts_;
};

// The windowed program's side of a run: the window, the tray, the style, the key names and the
// input hook.
class WindowedRun final : public RunFace {
public:
    explicit WindowedRun(const ProgramOptions& options) : options_(options) {}

    std::unique_ptr<QCoreApplication> application(int& argc, char** argv) override
    {
        auto application = std::make_unique<WindowedApplication>(argc, argv, withWindow());
        QGuiApplication::setDesktopFileName(QLatin1String(layout::kApplicationId));
        // Hidden to the tray is still running; only "exit" ends the program.
        QApplication::setQuitOnLastWindowClosed(false);
        app_ = application.get();
        return application;
    }

    std::unique_ptr<ui::TextResources> resources(const QString& skinFolder) override
    {
        skins_ = skinFolder;
        auto resources = std::make_unique<ui::ResourceManager>(skinFolder);
        // A skin is checked once and kept checked for the starts that follow.
        if (const std::filesystem::path cache = cacheFolder(); !cache.empty())
            resources->skins().useCache(cache / "skins");
        resources_ = resources.get();
        return resources;
    }

    void completeParts(ProgramParts& parts) override
    {
        keyboardLayout_ = XkbKeyboardLayout::session();
        if (!keyboardLayout_) {
            logLine(QStringLiteral("no keyboard layout could be read; keys are named as on a US keyboard"));
            keyboardLayout_ = std::make_unique<UsKeyboardLayout>();
        }
        // The hook module listens to the whole X session. Without it (no X display, no module)
        // the macro editor takes keys and clicks from its own window.
        hook_.emplace();
        const bool globalHook = hook_->entryCount() == kHookEntryCount;
        if (!globalHook)
            logLine(QStringLiteral("input hook: %1; recording sees only the program's own windows")
                        .arg(QString::fromStdString(hook_->loadError())));
        parts.keyboardLayout = keyboardLayout_.get();
        parts.hook = &*hook_;
        parts.hookSeesOnlyOwnWindows = !globalHook;
        parts.websiteAddress = KESTROVA_WEBSITE_URL;
        parts.openUrl = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };
    }

    std::unique_ptr<ProgramCore> program(ui::TextResources&, ProgramParts parts) override
    {
        auto program = std::make_unique<ProgramRuntime>(*resources_, std::move(parts));
        // The look is read when the first window is wanted: the tray at login needs none.
        program->setBeforeFirstWindow([this] {
            if (const ui::UiStatus styled = ui::applyProgramStyle(*app_, skins_); !styled)
                logLine(styled.error() + QStringLiteral(" (the windows keep the system's look)"));
        });
        program_ = program.get();
        return program;
    }

    bool start() override
    {
        if (const ui::UiStatus started = program_->start(withWindow()); !started) {
            logLine(started.error());
            QMessageBox::critical(nullptr, QStringLiteral("Kestrova"),
                                  QStringLiteral("Kestrova cannot start: its main skin could not be loaded.\n\n%1")
                                      .arg(started.error()));
            return false;
        }
        return true;
    }

    void started(bool terminating) override
    {
        if (options_.autostart)
            program_->startInTray();
        if (PaintReport::wanted())
            paints_ = std::make_unique<PaintReport>([this]() -> QWidget* {
                return program_->window() ? program_->window()->widget() : nullptr;
            });
        if (withWindow())
            program_->window()->show();
        // What went wrong at start is said at start, in the tray too (over the window, built for
        // it but not shown).
        if (!program_->startupProblems().isEmpty() && !terminating)
            if (CMainWnd* window = program_->ensureWindow())
                QMessageBox::warning(window->widget(), QStringLiteral("Kestrova"), program_->startupProblems().join(u'\n'));
    }

private:
    // In the tray at login, the window is built only when the user asks for it.
    bool withWindow() const { return !options_.autostart; }

    const ProgramOptions& options_;
    QApplication* app_ = nullptr;
    QString skins_;
    ui::ResourceManager* resources_ = nullptr;
    ProgramRuntime* program_ = nullptr;
    std::unique_ptr<KeyboardLayout> keyboardLayout_;
    std::optional<HookModule> hook_;
    std::unique_ptr<PaintReport> paints_;
};

} // namespace

int runProgram(int argc, char** argv)
{
    if (asksForBackground(argc, argv)) {
        const std::string error = replaceProgram(backgroundProgramFile(runningProgramFile()), argc, argv);
        std::fprintf(stderr, "kestrova: could not start in the background: %s\n", error.c_str());
        return kExitCannotStart;
    }
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ProgramOptions options = parseProgramOptions(args);
    if (const std::optional<int> answered = answerWithoutRunning(options))
        return *answered;
    WindowedRun face(options);
    return runProgramOnce(argc, argv, options, face);
}

} // namespace kestrova
