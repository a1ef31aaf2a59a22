#pragma once
// The device page inside the program's main window, on the real skin folder, against a virtual
// mouse on its virtual clock. The page's messages and timers pass a recorder on their way to the
// window, so that a test sees which timers were set without waiting for them, and the page's
// modal dialogs are answered by the test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battery/memory_battery_history.h"
#include "common/messages.h"
#include "page/device_runtime.h"
#include "page/ms_5_page_window.h"
#include "platform/program_folders.h"
#include "backend/device_backend.h"
#include "shell/main_window.h"
#include "shell/program_runtime.h"
#include "shell/shell_settings.h"
#include "support/recording_target.h"
#include "support/temp_dir.h"
#include "ui/paint_manager.h"
#include "ui/resource_manager.h"

namespace kestrova::test {

inline QString skinFolder() { return QStringLiteral(KESTROVA_SOURCE_DIR "/res"); }

inline void settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::sendPostedEvents();
}

class DevicePageFixture : public ::testing::Test {
protected:
    explicit DevicePageFixture(std::vector<Link> connections = {Link::Cable})
        : connections_(std::move(connections))
    {
    }

    // Runs before the window is built: a test may put a profile store in place here.
    virtual void prepareData() {}

    void SetUp() override
    {
        prepareData();
        backend = DeviceBackend::simulated(connections_, SimTiming::Virtual, DeviceBackend::ControlSocket::None);
        ProgramParts parts{settings, *backend, dir.path(), "en_US.UTF-8", "https://kestrova.example/",
                              [] {}, [](const QString&) {}, nullptr, &backend->simulation()->clock(), nullptr, nullptr,
                              false, [this](std::string_view title, std::string_view text) {
                                  told.push_back(std::string(title) + " " + std::string(text));
                              }};
        parts.batteryHistory = &batteryHistory;
        parts.trayAvailable = [this] { return trayShown; };
        program = std::make_unique<ProgramRuntime>(resources, std::move(parts));
        const ui::UiStatus created = program->start();
        ASSERT_TRUE(created.ok()) << created.error().toStdString();
        window = program->window();
        ASSERT_TRUE(program->startupProblems().isEmpty()) << program->startupProblems().join(u'\n').toStdString();
        page = program->devicePage();
        ASSERT_NE(page, nullptr);
        // The page's posts reach the window; its timers and apply requests are written down.
        recorder = std::make_unique<RecordingTarget>(*program);
        recorder->logPosts<message::QueueWorkerJob>("apply");
        page->setMessageTarget(*recorder);
        PageDialogs dialogs;
        dialogs.ask = [this](std::string_view title, std::string_view text) {
            asked.push_back(std::string(title) + " " + std::string(text));
            return answer;
        };
        dialogs.askName = [this](std::string_view, std::vector<std::u16string>, std::u16string shown) {
            nameShown = std::move(shown);
            return std::optional(typedName);
        };
        dialogs.chooseFile = [this](ProfileFileDialog) { return chosenFile; };
        dialogs.askColour = [](const ui::Control&, Argb) { return std::optional<Argb>(); };
        dialogs.startDetached = [this](const QString& command, const QStringList& arguments) {
            started.push_back((QStringList{command} + arguments).join(u' ').toStdString());
            return true;
        };
        addButtonDialogs(dialogs, *window);
        page->setDialogs(std::move(dialogs));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
        settle();
        idle();
        recorder->clear();
    }

    void TearDown() override
    {
        if (program)
            program->shutdown();
    }

    // Lets the posted requests reach the worker and waits until it has carried them out.
    void idle()
    {
        settle();
        program->runtime()->waitUntilIdle();
        settle();
    }

    ui::PaintManager& pm() { return window->paintManager(); }
    template <class W>
    W* widget(const char* name)
    {
        return window->widget()->findChild<W*>(QLatin1String(name));
    }
    // As if the user had acted on the control.
    void send(const std::string& control, ControlEvent kind, ui::Payload payload = {})
    {
        QWidget* w = pm().findControl(control).widget();
        ASSERT_NE(w, nullptr) << control;
        pm().send(w, kind, payload);
    }
    std::string sim(std::string_view command) { return backend->simulation()->handleCommand(command); }
    std::string mouseState() { return sim("state"); }
    // The virtual mouse's settings, read in-process.
    DeviceState mouse() { return backend->simulation()->mouse().state(); }
    // Stage n (from 1) as the mouse holds it.
    const StageSetting stage(int n) { return mouse().stages[static_cast<std::size_t>(n - 1)]; }
    ProfileConfig selected()
    {
        return program->runtime()->profiles().withLock(
            [](ProfileStore& store, ProfileConfig&) { return store.selectedRecord(); });
    }
    QString text(const char* name) { return pm().findControl(name).text(); }
    // Whether the control is on the page and not hidden; a folded section that never opened is
    // not on it.
    bool shown(const char* name)
    {
        const QWidget* w = widget<QWidget>(name);
        return w && !w->isHidden();
    }
    // Opens every folded section whose header shows, as a user does before reaching the controls
    // inside (they are built when their section first opens).
    void openEverySection()
    {
        for (QCheckBox* header : window->widget()->findChildren<QCheckBox*>())
            if (header->property("class").toString().contains(QLatin1String("section-header")) &&
                !header->isHidden() && !header->isChecked())
                ui::CheckBox(pm().findControl(header->objectName().toStdString())).setChecked(true, ui::Notify::Yes);
        settle();
    }

    TempDir dir;
    ui::ResourceManager resources{skinFolder()};
    ShellSettings settings{SettingsFile(dir / "CONFIG.ini"),
                           AutostartEntry(dir / "autostart" / "org.kestrova.Kestrova.desktop", "/opt/kestrova/kestrova")};
    std::unique_ptr<DeviceBackend> backend;
    MemoryBatteryHistory batteryHistory;
    std::unique_ptr<ProgramRuntime> program;
    // The window the runtime built; a test that lets it go takes the next one from program.
    CMainWnd* window = nullptr;
    // Whether the desktop shows a tray (the offscreen platform has none).
    bool trayShown = false;
    CMS_5_Page* page = nullptr;
    std::unique_ptr<RecordingTarget> recorder;

    std::vector<std::string> asked;
    // What the main window told the user on its own ("title_key text_key").
    std::vector<std::string> told;
    bool answer = true;
    std::u16string typedName = u"Typed";
    std::u16string nameShown; // what the last name dialog opened with
    std::optional<std::filesystem::path> chosenFile;
    std::vector<std::string> started;

private:
    std::vector<Link> connections_;
};

} // namespace kestrova::test
