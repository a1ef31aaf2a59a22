#include "shell/program_runtime.h"

#include <QApplication>
#include <QIcon>
#include <QPixmapCache>

#include <cstdio>
#include <utility>

#include "common/messages.h"
#include "connection/ble_presence.h"
#include "install_layout.h"
#include "connection/ble_transport.h"
#include "connection/device_discovery.h"
#include "macros/hook_library.h"
#include "macros/macro_list.h"
#include "page/deferred_apply.h"
#include "page/device_runtime.h"
#include "page/ms_5_page_window.h"
#include "platform/memory_release.h"
#include "profiles/message_box_text.h"
#include "profiles/profile_operations.h"
#include "shell/app_switching.h"
#include "battery/battery_recorder.h"
#include "shell/battery_clocks.h"
#include "shell/battery_window.h"
#include "shell/desktop_notifier.h"
#include "backend/device_backend.h"
#include "shell/main_window.h"
#include "shell/main_window_rules.h"
#include "shell/program_icon.h"
#include "ui/menu_wnd.h"
#include "ui/msg_window.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"
#include "ui/qt_text.h"

namespace kestrova {

ProgramRuntime::ProgramRuntime(ui::ResourceManager& resources, ProgramParts parts)
    : resources_(resources),
      parts_(std::move(parts)),
      pump_({[this](const Message& message) { handleMessage(message); }, [this](TimerId id) { onTimer(id); }}),
      controls_(pump_, [this]() -> ui::PaintManager* { return window_ ? &window_->paintManager() : nullptr; }),
      view_(controls_),
      dpiPopup_(resources, *this),
      background_(parts_.background)
{
}

ProgramRuntime::~ProgramRuntime() { shutdown(); }

void ProgramRuntime::setServiceEvents(ServiceEvents events)
{
    serviceEvents_ = std::move(events);
    view_.setJobObservers(serviceEvents_.applied, serviceEvents_.readBackEnded);
}

void ProgramRuntime::post(Message message) { pump_.post(std::move(message)); }

void ProgramRuntime::setTimer(TimerId id, unsigned milliseconds) { pump_.setTimer(id, milliseconds); }

void ProgramRuntime::killTimer(TimerId id) { pump_.killTimer(id); }

// The start-up of the whole device side, in the order the page and the receivers need it.
ui::UiStatus ProgramRuntime::start(bool withWindow)
{
    buildRuntime();
    controls_.setChanged([this] { updateDesktopStatus(); });
    alerts_.setStarting(true);
    setTimer(TimerId::StartSettled, kStartSettledMs);
    loadLanguageAndSettings();
    if (!background_)
        createTrayIcon();
    loadStores();
    view_.refreshView();
    startConnections();
    startAppSwitching();
    startDeviceEvents();
    startSleepEvents();
    enumerateReceivers();
    updateDesktopStatus();
    if (!withWindow || background_)
        return {};
    return buildWindow();
}

void ProgramRuntime::readyWindows()
{
    if (const std::function<void()> ready = std::exchange(beforeFirstWindow_, nullptr))
        ready();
}

ui::UiStatus ProgramRuntime::buildWindow()
{
    readyWindows();
    auto window = std::make_unique<CMainWnd>(*this);
    if (ui::UiStatus created = window->create(nullptr, ui::WindowStyle::Main); !created)
        return created;
    window_ = std::move(window);
    // The page shows the record; then the connections, the battery and the rings as the
    // runtime last showed them, in the order it did.
    controls_.setRefresh(&window_->page());
    controls_.replay();
    window_->showSettings(settings());
    window_->showSettingsVerified(settingsVerified_);
    updateAccessNotice();
    if (switching_)
        window_->showAppRulesButton();
    return {};
}

CMainWnd* ProgramRuntime::ensureWindow()
{
    if (window_ || shutDown_)
        return window_.get();
    if (const ui::UiStatus built = buildWindow(); !built) {
        report(built.error());
        return nullptr;
    }
    return window_.get();
}

void ProgramRuntime::showWindow()
{
    killTimer(TimerId::ReleaseWindow);
    if (background_ && windowElsewhere_) {
        windowElsewhere_();
        return;
    }
    if (background_) {
        background_ = false;
        createTrayIcon();
    }
    const bool built = !window_;
    CMainWnd* window = ensureWindow();
    if (!window)
        return;
    window->bringToFront();
    // Once shown, the columns have the sizes they are scrolled in.
    if (built && layout_)
        window->restoreLayout(*layout_);
}

void ProgramRuntime::releaseHiddenWindow()
{
    if (!window_ || window_->isVisible() || window_->isMinimized())
        return;
    // Not while the user is at work in it; the next try comes after the same wait.
    if (window_->inUse()) {
        setTimer(TimerId::ReleaseWindow, kReleaseHiddenWindowMs);
        return;
    }
    window_->flushPendingApply();
    layout_ = window_->layout();
    controls_.setRefresh(nullptr);
    window_.reset();
    // The skin's images stay in Qt's pixmap cache after the widgets that showed them; the
    // window built again reads them anew. Then the memory goes back to the system rather than
    // waiting in the allocator's pools, and so do the pages of the libraries and fonts that only
    // the window ran through: the tray keeps what it touches again.
    QPixmapCache::clear();
    releaseUnusedMemory();
}

void ProgramRuntime::buildRuntime()
{
    DeviceBackend& backend = parts_.backend;
    const std::filesystem::path store = ProfileStore::filePathIn(storeFiles_, parts_.dataFolder);
    if (GattPort* gatt = backend.gatt()) {
        ble_ = std::make_unique<BleTransport>(*gatt, [this](std::span<const std::uint8_t> value) {
            if (DevicePageCore* core = pageCore_.load())
                core->bleNotification(value);
        });
    }
    Clock& transportClock = parts_.transportClock ? *parts_.transportClock : clock_;
    DeviceRuntimePorts ports{*this,          view_, transportClock, &backend.hid(), ble_.get(), {}, &settingsCheckNotices_,
                             parts_.settingsCheckTiming};
    runtime_ = backend.makeRuntime(storeFiles_, store, ports);
    pageCore_ = &runtime_->page();
    // Saves run on the worker and the saver threads; the user hears of a failure on this one,
    // once until a save succeeds again, and the reason goes to the log.
    runtime_->profiles().setSaveObserver(
        [this](bool saved) { postTask([this, saved] { onSaveOutcome(saved); }); });
    runtime_->profiles().setSaveFailureHandler(
        [](const std::string& error) { std::fprintf(stderr, "kestrova: %s\n", error.c_str()); });
    discovery_ = std::make_unique<DeviceDiscovery>(backend.hid(), runtime_->mode(), runtime_->page(), *this, view_,
                                                   &runtime_->handoff(), backend.naming());
    macros_ = std::make_unique<MacroList>(storeFiles_, MacroList::filePathIn(storeFiles_, parts_.dataFolder));
}

void ProgramRuntime::loadLanguageAndSettings()
{
    const UserSettings& settings = parts_.settings.loadAtStartup(parts_.systemLocaleName);
    const ui::UiStatus loaded = resources().loadLanguage(qt(languageFile(settings.languageId)));
    if (!loaded)
        report(loaded.error());
    resources().reloadText();
    if (SettingsReconciler* checks = runtime_->settingsCheck())
        checks->setEnabled(settings.restoreSettings);
}

void ProgramRuntime::createTrayIcon()
{
    const QString title = resources().getText("mouse_name_text");
    tray_ = std::make_unique<ui::TrayIcon>(*this);
    // The installed symbolic icon suits the panel's colours; the drawn icon stands in without it.
    // Its theme lookup waits until the window is shown, like the window's own icon.
    postTask([this, title] {
        if (!tray_ || shutDown_)
            return;
        tray_->create(QIcon::fromTheme(QLatin1String(layout::kApplicationId) + QStringLiteral("-symbolic"), programIcon()),
                      trayToolTip_.isEmpty() ? title : trayToolTip_);
    });
}

void ProgramRuntime::loadStores()
{
    const ProfileStoreLoad profiles = runtime_->profiles().load(resources());
    if (profiles.correctedProfiles > 0)
        report(resources().getText("profile_corrected_text"));
    // A store that could not be used is said once, at the start that moved it aside.
    const auto movedAside = [this](const std::filesystem::path& store, const std::string& why,
                                   const std::filesystem::path& copy) {
        report(resources().getText("store_moved_aside_text").arg(qt(store.string()), qt(why), qt(copy.string())));
    };
    if (!profiles.movedAside.empty())
        movedAside(runtime_->profiles().withLock([](ProfileStore& store, ProfileConfig&) { return store.filePath(); }),
                   profiles.error, profiles.movedAside);
    std::string error;
    if (!macros_->loadMacroList(&error)) {
        if (!macros_->movedAside().empty())
            movedAside(macros_->filePath(), error, macros_->movedAside());
        else
            report(QStringLiteral("Macros: %1").arg(qt(error)));
    }
    // A first start leaves the (empty) macro store in place, so that the Data folder shows
    // where the macros go.
    else if (std::error_code ec; !std::filesystem::exists(macros_->filePath(), ec) && !macros_->saveMacroList(&error))
        report(QStringLiteral("Macros: %1").arg(qt(error)));
}

void ProgramRuntime::startConnections()
{
    HidApi& hid = parts_.backend.hid();
    runtime_->page().startConnections(
        [this](const CableEvent& event) { postCableEvent(*this, event); },
        bluetoothPresence(hid, ble_.get()).present());
}

void ProgramRuntime::startDeviceEvents()
{
    DeviceEvents* events = parts_.backend.deviceEvents();
    if (!events)
        return;
    // Changes arrive on the monitor's thread; discovery runs on the UI thread.
    eventsStarted_ = events->start([this](const DeviceChange& change) {
        postTask([this, change] {
            if (shutDown_)
                return;
            discovery_->onDeviceChange(change);
            // A receiver that a dock re-enumerates comes back as it went: its mouse is checked.
            if (isMouseArrival(change))
                if (SettingsReconciler* checks = runtime_->settingsCheck())
                    checks->trigger();
            // A mouse plugged in later may refuse opening just the same.
            updateAccessNotice();
        });
    });
    if (!eventsStarted_)
        std::fprintf(stderr, "kestrova: hot-plug events are not available; plug devices in before the start\n");
}

void ProgramRuntime::startSleepEvents()
{
    // On wake-up the mouse may have lost its settings, and its link is not back yet: the check
    // waits for the triggers to settle.
    sleepEventsStarted_ = parts_.backend.sleepEvents().start([this](SleepEvent event) {
        if (event != SleepEvent::Resumed)
            return;
        postTask([this] {
            if (shutDown_)
                return;
            if (SettingsReconciler* checks = runtime_->settingsCheck())
                checks->trigger();
        });
    });
    if (!sleepEventsStarted_)
        std::fprintf(stderr, "kestrova: settings are not checked after the computer wakes up: %s\n",
                     parts_.backend.sleepEvents().error().c_str());
}

void ProgramRuntime::enumerateReceivers()
{
    if (parts_.backend.hid().init() == 0)
        discovery_->enumerateAll();
}

// When the mouse is there but may not be opened, the no-device page says so, with the fix,
// instead of asking the user to plug it in.
void ProgramRuntime::updateAccessNotice()
{
    if (window_)
        window_->showAccessProblems(parts_.backend.accessProblems());
}

void ProgramRuntime::exitProgram()
{
    closeDpiPopup();
    if (trayMenu_)
        trayMenu_->close();
    if (window_) {
        window_->rememberPlacement();
        window_->hide();
    }
    if (parts_.quit)
        parts_.quit();
}

void ProgramRuntime::shutdown()
{
    if (shutDown_)
        return;
    if (window_)
        window_->rememberPlacement();
    shutDown_ = true;
    closeDpiPopup();
    // Nothing is selected any more once the page's side goes.
    switching_.reset();
    // No key or button is reported to a window that is going away.
    if (parts_.hook) {
        parts_.hook->removeMouseHook();
        parts_.hook->removeHook();
    }
    trayMenu_.reset();
    batteryView_.reset();
    batteryHeartbeat_.reset();
    if (batteryRecorder_)
        batteryRecorder_->stop(readBatteryClocks());
    killTimer(TimerId::ReleaseWindow);
    controls_.setRefresh(nullptr);
    controls_.setChanged({});
    window_.reset();
    if (eventsStarted_)
        parts_.backend.deviceEvents()->stop();
    if (sleepEventsStarted_)
        parts_.backend.sleepEvents().stop();
    if (discovery_)
        discovery_->pauseListeners();
    if (ble_)
        ble_->unsubscribe();
    pageCore_ = nullptr;
    if (runtime_) {
        runtime_->teardown();
        // The last writes happen as the window goes; their failures can only be logged.
        runtime_->profiles().setSaveFailureHandler([](const std::string& error) {
            std::fprintf(stderr, "kestrova: %s\n", error.c_str());
        });
    }
    if (tray_)
        tray_->remove();
}

// The settings stay in memory and keep reaching the mouse; the user learns that they are not
// kept, once until a save succeeds again.
void ProgramRuntime::onSaveOutcome(bool saved)
{
    // Every change of the profiles ends in a save: the service follows them from here.
    if (!shutDown_ && serviceEvents_.changed)
        serviceEvents_.changed();
    if (shutDown_ || !saveNotice_.tellAfter(saved))
        return;
    std::fprintf(stderr, "kestrova: the profiles could not be saved in %s\n", parts_.dataFolder.string().c_str());
    if (parts_.tell)
        parts_.tell(kWarningTitleKey, kSaveFailTextKey);
    else if (window_)
        CMsgWnd::ask(*window_, kWarningTitleKey, kSaveFailTextKey);
    else if (parts_.notifier)
        parts_.notifier->show(resources().getText(kWarningTitleKey), resources().getText(kSaveFailTextKey), true);
}

bool ProgramRuntime::bluetoothReady() const { return ble_ && ble_->hasRegistration(); }

bool ProgramRuntime::hasTray() const
{
    return tray_ && (parts_.trayAvailable ? parts_.trayAvailable() : ui::TrayIcon::isAvailable());
}

CMS_5_Page* ProgramRuntime::devicePage() { return window_ ? window_->devicePage() : nullptr; }

std::vector<std::string> ProgramRuntime::accessProblems() const { return parts_.backend.accessProblems(); }

void ProgramRuntime::carryOut(const ProfileOperationResult& result)
{
    if (CMS_5_Page* page = devicePage()) {
        page->showOperation(result);
        return;
    }
    if (!result.error.empty())
        std::fprintf(stderr, "kestrova: %s\n", result.error.c_str());
    if (result.requestApply)
        requestApply(*this);
}

void ProgramRuntime::report(const QString& problem)
{
    std::fprintf(stderr, "kestrova: %s\n", problem.toLocal8Bit().constData());
    startupProblems_.append(problem);
}

} // namespace kestrova
