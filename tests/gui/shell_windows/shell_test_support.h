#pragma once
// What the shell window suites share: the real skin folder, a device page that records what
// reaches it, and a main window on a virtual mouse (its own clock, no control socket) with its
// settings in a fresh folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/desktop_notifier.h"
#include "page/device_page_window.h"
#include "backend/device_backend.h"
#include "shell/main_window.h"
#include "shell/program_runtime.h"
#include "support/scripted_hook.h"
#include "shell/shell_settings.h"
#include "support/temp_dir.h"
#include "ui/resource_manager.h"

namespace kestrova::test {

inline QString skinFolder() { return QStringLiteral(KESTROVA_SOURCE_DIR "/res"); }

inline std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lets queued work (posted messages, the view's tasks, their follow-ups) run to the end.
inline void settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents();
}

class RecordingPage final : public DevicePageHooks {
public:
    std::vector<std::string> notified;
    std::vector<std::string> menuCommands;
    std::vector<TimerId> timers;
    int refreshes = 0;

    void notify(const ui::Notification& n) override { notified.push_back(n.sender); }
    void refreshView() override { ++refreshes; }
    void updateModeVisibility() override {}
    void updateLightingSections() override {}
    void applyEnded(const ApplyResult&) override {}
    void onMenuCommand(std::string_view itemName) override { menuCommands.emplace_back(itemName); }
    void onTimer(TimerId id) override { timers.push_back(id); }
};

class MainWindowFixture : public ::testing::Test {
protected:
    explicit MainWindowFixture(std::vector<Link> connections = {}) : connections_(std::move(connections)) {}

    void SetUp() override
    {
        backend = DeviceBackend::simulated(connections_, SimTiming::Virtual, DeviceBackend::ControlSocket::None);
        if (accessCheck)
            backend->setAccessCheck(accessCheck);
        ProgramParts parts{settings, *backend, dir.path(), "en_US.UTF-8", "https://kestrova.example/",
                              [this] { ++quits; }, [this](const QString& a) { opened.push_back(a); },
                              &page, &backend->simulation()->clock(), nullptr, &hook};
        parts.notifier = notifier;
        parts.trayAvailable = [this] { return trayShown; };
        program = std::make_unique<ProgramRuntime>(resources, std::move(parts));
        const ui::UiStatus created = program->start();
        ASSERT_TRUE(created.ok()) << created.error().toStdString();
        window = program->window();
        if (!showAtStart)
            return;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
        settle();
    }

    void TearDown() override
    {
        if (program)
            program->shutdown();
    }

    template <class W>
    W* widget(const char* name)
    {
        return window->widget()->findChild<W*>(QLatin1String(name));
    }
    ui::PaintManager& pm() { return window->paintManager(); }
    // As if the user had acted on the control.
    void send(const char* control, ControlEvent kind, ui::Payload payload = {})
    {
        pm().send(pm().findControl(control).widget(), kind, payload);
    }
    std::string sim(std::string_view command) { return backend->simulation()->handleCommand(command); }
    std::string config() const { return readText(dir / "CONFIG.ini"); }

    TempDir dir;
    ui::ResourceManager resources{skinFolder()};
    ShellSettings settings{SettingsFile(dir / "CONFIG.ini"),
                           AutostartEntry(dir / "autostart" / "org.kestrova.Kestrova.desktop", "/opt/kestrova/kestrova")};
    RecordingPage page;
    ScriptedHook hook;
    std::unique_ptr<DeviceBackend> backend;
    std::unique_ptr<ProgramRuntime> program;
    // The window the runtime built; a test that lets it go takes the next one from program.
    CMainWnd* window = nullptr;
    // Whether the desktop shows a tray (the offscreen platform has none).
    bool trayShown = false;
    // Off: the window is built, and the test shows it and runs the events.
    bool showAtStart = true;
    int quits = 0;
    std::vector<QString> opened;
    // Where the window's desktop notifications go; none: nowhere.
    DesktopNotifier* notifier = nullptr;
    // How the backend finds nodes of the mouse that refuse opening; none: it finds none.
    std::function<std::vector<std::string>()> accessCheck;

private:
    std::vector<Link> connections_;
};

} // namespace kestrova::test
