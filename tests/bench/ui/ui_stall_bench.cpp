// The longest time the UI thread spends in one event (an event-loop stall) while the user acts,
// measured on the program's main window with its device page against the virtual mouse in real
// time. Every event the application delivers is timed (outermost delivery only); the figure for
// an action is the longest one from the action until its follow-ups have run. The page's modal
// dialogs are answered at once, since a user looking at a dialog is no stall. Qt's offscreen
// platform stands in for a display.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <time.h>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "common/background_saver.h"
#include "common/messages.h"
#include "page/device_runtime.h"
#include "page/ms_5_page_window.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_store.h"
#include "backend/device_backend.h"
#include "shell/program_runtime.h"
#include "shell/main_window.h"
#include "shell/shell_settings.h"
#include "support/temp_dir.h"
#include "ui/resource_manager.h"
#include "support/disk_store_files.h"

namespace kestrova::bench {
namespace {

// Times the delivery of every event; nested deliveries (a dialog's loop) count in their own right.
// With KESTROVA_BENCH_TRACE set, each new longest event is printed (its type, its receiver and its
// start on CLOCK_MONOTONIC, to match against `perf record -k CLOCK_MONOTONIC`), and so are the
// widgets painted inside any event over 3 ms; without it nothing but the timer runs around an event.
class TimingApplication final : public QApplication {
public:
    TimingApplication(int& argc, char** argv) : QApplication(argc, argv), trace_(std::getenv("KESTROVA_BENCH_TRACE")) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintedNs_ < 0 && !watched_.isEmpty() && isWatched(receiver)) {
            const bool handled = deliver(receiver, event);
            paintedNs_ = sinceWatch_.nsecsElapsed();
            return handled;
        }
        return deliver(receiver, event);
    }
    void resetLongest() { longestNs_ = 0; }
    double longestMs() const { return static_cast<double>(longestNs_) / 1e6; }
    // From now on, the time until the first paint of a widget named what, or of class what.
    void watchFirstPaint(const QString& what)
    {
        watched_ = what;
        paintedNs_ = -1;
        sinceWatch_.start();
    }
    bool watchedPainted() const { return paintedNs_ >= 0; }
    double firstPaintMs() const { return static_cast<double>(paintedNs_) / 1e6; }

private:
    bool isWatched(const QObject* receiver) const
    {
        return receiver->objectName() == watched_ || QLatin1String(receiver->metaObject()->className()) == watched_;
    }

    bool deliver(QObject* receiver, QEvent* event)
    {
        if (depth_++ > 0) {
            if (trace_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::StyleChange))
                moved_ += QString::number(event->type()) + u':' + receiver->objectName() + u' ';
            if (trace_ && event->type() == QEvent::Paint)
                painted_ += QString::fromLatin1(receiver->metaObject()->className()) + u':' + receiver->objectName() + u' ';
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        if (trace_)
            return tracedNotify(receiver, event);
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        longestNs_ = std::max(longestNs_, timer.nsecsElapsed());
        --depth_;
        return handled;
    }

    bool tracedNotify(QObject* receiver, QEvent* event)
    {
        // Taken first: the handler may delete the receiver.
        const int type = event->type();
        const QString who = QString::fromLatin1(receiver->metaObject()->className()) + u' ' + receiver->objectName();
        timespec began{};
        clock_gettime(CLOCK_MONOTONIC, &began);
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 took = timer.nsecsElapsed();
        if (took > 3'000'000)
            std::fprintf(stderr, "painted in a %.2f ms event: %s\nmoved, resized or restyled since the last one: %s\n",
                         static_cast<double>(took) / 1e6, qPrintable(painted_), qPrintable(moved_));
        if (took > 3'000'000 || type == QEvent::UpdateRequest)
            moved_.clear();
        painted_.clear();
        if (took > longestNs_)
            std::fprintf(stderr, "longest so far: %.2f ms, event %d to %s at %ld.%09ld\n", static_cast<double>(took) / 1e6,
                         type, qPrintable(who), static_cast<long>(began.tv_sec), static_cast<long>(began.tv_nsec));
        longestNs_ = std::max(longestNs_, took);
        --depth_;
        return handled;
    }

    const bool trace_;
    int depth_ = 0;
    qint64 longestNs_ = 0;
    QString painted_;
    QString moved_;
    QString watched_;
    QElapsedTimer sinceWatch_;
    qint64 paintedNs_ = -1;
};

TimingApplication* app() { return static_cast<TimingApplication*>(QCoreApplication::instance()); }

// Runs the event loop for `duration` of real time.
void runFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(duration.count()), &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() or the limit.
template <class Done> void runUntil(Done done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end)
        runFor(std::chrono::milliseconds(20));
}

constexpr int kStoredProfiles = 200;

// The program's main window on the virtual mouse with a store of 200 profiles, its page's
// dialogs answered by the rig.
class WindowRig {
public:
    explicit WindowRig(std::vector<Link> connections)
    {
        ProfileStore store(test::diskFiles(), ProfileStore::filePathIn(test::diskFiles(), dir_.path()));
        for (int i = 0; i < kStoredProfiles; ++i)
            store.appendProfile(defaultProfile(u"Stored " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                               std::u16string(1, static_cast<char16_t>(u'a' + i / 26))));
        store.save();
        writeProfileFile(test::diskFiles(), dir_ / "import.pro", defaultProfile(u"Imported"));

        backend_ = DeviceBackend::simulated(connections, SimTiming::RealTime, DeviceBackend::ControlSocket::None);
        program_ = std::make_unique<ProgramRuntime>(
            resources_, ProgramParts{settings_, *backend_, dir_.path(), "en_US.UTF-8", "https://kestrova.example/",
                                        [] {}, [](const QString&) {}, nullptr, nullptr, nullptr});
        ok_ = program_->start().ok() && program_->devicePage();
        window_ = program_->window();
        if (!ok_)
            return;
        PageDialogs dialogs = defaultPageDialogs(*window_);
        dialogs.ask = [](std::string_view, std::string_view) { return true; };
        dialogs.askName = [this](std::string_view, std::vector<std::u16string>, std::u16string) {
            return std::optional<std::u16string>(u"Added " + std::u16string(1, static_cast<char16_t>(u'A' + added_++ % 26)));
        };
        dialogs.chooseFile = [this](ProfileFileDialog) { return std::optional(dir_ / "import.pro"); };
        dialogs.askColour = [](const ui::Control&, Argb) { return std::optional<Argb>(); };
        dialogs.startDetached = [](const QString&, const QStringList&) { return true; };
        program_->devicePage()->setDialogs(std::move(dialogs));
        window_->show();
        runFor(std::chrono::milliseconds(1500));
        // A receiver is taken on its first report (the virtual mouse sends its battery every two
        // seconds); until then the window shows "no device", and a first DPI press would be
        // measured together with the page appearing, which is the connection's event, not the
        // press's.
        runUntil([this] { return window_->paintManager().findControl("ms_5_page").widget()->isVisible(); },
                 std::chrono::seconds(5));
        runFor(std::chrono::milliseconds(300)); // the page's first paint
    }
    ~WindowRig()
    {
        if (program_)
            program_->shutdown();
    }

    bool ok() const { return ok_; }
    ProgramRuntime& program() { return *program_; }
    CMainWnd& window() { return *window_; }
    SimulatedDevices& sim() { return *backend_->simulation(); }
    void openSection(const char* header)
    {
        ui::CheckBox(window_->paintManager().findControl(header)).setChecked(true, ui::Notify::Yes);
    }
    void click(const char* control)
    {
        ui::PaintManager& pm = window_->paintManager();
        pm.send(pm.findControl(control).widget(), ControlEvent::Click);
    }
    // Runs the event loop until the worker has carried out what was asked of it.
    void runUntilWorkerIdle()
    {
        // Time for the request to pass the window's queue on its way to the worker.
        runFor(std::chrono::milliseconds(200));
        std::atomic<bool> idle{false};
        std::thread waiter([&] {
            program_->runtime()->waitUntilIdle();
            idle = true;
        });
        runUntil([&] { return idle.load(); }, std::chrono::seconds(120));
        waiter.join();
    }

private:
    test::TempDir dir_;
    ui::ResourceManager resources_{QStringLiteral(KESTROVA_SOURCE_DIR "/res")};
    // As in the program: CONFIG.ini is written on a saver's thread, not on the UI thread.
    BackgroundSaver settingsSaver_{"settings-saver"};
    ShellSettings settings_{SettingsFile(dir_ / "CONFIG.ini"),
                            AutostartEntry(dir_ / "autostart" / "kestrova.desktop", "/opt/kestrova/kestrova"),
                            {}, &settingsSaver_};
    std::unique_ptr<DeviceBackend> backend_;
    std::unique_ptr<ProgramRuntime> program_;
    CMainWnd* window_ = nullptr;
    int added_ = 0;
    bool ok_ = false;
};

// Measures `action` and what follows it for `follow` of real time.
template <class Action>
void stall(benchmark::State& state, std::vector<Link> connections, Action action,
           std::chrono::milliseconds follow)
{
    WindowRig rig(std::move(connections));
    if (!rig.ok()) {
        state.SkipWithError("the main window could not be built");
        return;
    }
    double longest = 0;
    for (auto _ : state) {
        app()->resetLongest();
        action(rig);
        runFor(follow);
        longest = std::max(longest, app()->longestMs());
    }
    state.counters["longest_stall_ms"] = longest;
}

void BM_StallFullApply(benchmark::State& state)
{
    stall(state, {Link::Cable}, [](WindowRig& rig) {
        rig.program().runtime()->profiles().setFullApply();
        rig.program().post(message::QueueWorkerJob{WorkerJob::Apply});
        rig.runUntilWorkerIdle();
    }, std::chrono::milliseconds(500));
}

void BM_StallRescanSixReceivers(benchmark::State& state)
{
    stall(state, {Link::Cable}, [](WindowRig& rig) {
        for (int i = 0; i < 6; ++i)
            rig.sim().mouse().addReceiver(Link::Receiver24);
    }, std::chrono::milliseconds(3000));
}

void BM_StallProfileImport(benchmark::State& state)
{
    stall(state, {Link::Cable}, [](WindowRig& rig) { rig.click("ms_5_profile_import_btn"); },
          std::chrono::milliseconds(1500));
}

void BM_StallAddProfileTo200(benchmark::State& state)
{
    stall(state, {Link::Cable}, [](WindowRig& rig) { rig.click("ms_5_profile_add_btn"); },
          std::chrono::milliseconds(1500));
}

void BM_StallLanguageSwitch(benchmark::State& state)
{
    stall(state, {Link::Cable}, [](WindowRig& rig) { rig.program().post(message::SetLanguage{3}); },
          std::chrono::milliseconds(1000));
}

void BM_StallDpiPopupBurst(benchmark::State& state)
{
    stall(state, {Link::Receiver24}, [](WindowRig& rig) {
        for (int i = 0; i < 20; ++i) {
            rig.sim().handleCommand("press dpi");
            runFor(std::chrono::milliseconds(50));
        }
    }, std::chrono::milliseconds(1000));
}

// The first opening of what the window builds only when it is first needed, from the user's act
// to the first paint of what opened. A modal window is closed once it has been painted.
void firstOpen(benchmark::State& state, const std::function<void(WindowRig&)>& open, const QString& painted)
{
    double longest = 0;
    for (auto _ : state) {
        WindowRig rig({Link::Cable});
        if (!rig.ok()) {
            state.SkipWithError("the main window could not be built");
            return;
        }
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (app()->watchedPainted())
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
        });
        closer.start(5);
        // Large enough for the whole page, so that what opens is in view.
        rig.window().widget()->resize(1200, 1170);
        runFor(std::chrono::milliseconds(300));
        app()->watchFirstPaint(painted);
        open(rig);
        runUntil([] { return app()->watchedPainted(); }, std::chrono::seconds(5));
        if (!app()->watchedPainted()) {
            state.SkipWithError("what was opened was not painted");
            return;
        }
        longest = std::max(longest, app()->firstPaintMs());
    }
    state.counters["first_open_to_painted_ms"] = longest;
}

void BM_FirstOpenPowerSection(benchmark::State& state)
{
    firstOpen(state, [](WindowRig& rig) { rig.openSection("ms_5_check_power_setting"); },
              QStringLiteral("ms_5_ver_power_setting"));
}

void BM_FirstOpenPollingSection(benchmark::State& state)
{
    firstOpen(state, [](WindowRig& rig) { rig.openSection("ms_5_check_prate"); }, QStringLiteral("ms_5_ver_prate"));
}

void BM_FirstOpenButtonMenu(benchmark::State& state)
{
    firstOpen(state, [](WindowRig& rig) { rig.click("ms_5_btn_key_1"); }, QStringLiteral("QMenu"));
}

void BM_FirstOpenMacroEditor(benchmark::State& state)
{
    firstOpen(state, [](WindowRig& rig) { rig.click("ms_5_btn_macro"); }, QStringLiteral("macro_window"));
}

BENCHMARK(BM_StallFullApply)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StallRescanSixReceivers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StallProfileImport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StallAddProfileTo200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StallLanguageSwitch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StallDpiPopupBurst)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstOpenPowerSection)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstOpenPollingSection)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstOpenButtonMenu)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstOpenMacroEditor)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kestrova::bench

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kestrova::bench::TimingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
