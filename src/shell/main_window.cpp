#include "shell/main_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

#include <cstdio>

#include "common/messages.h"
#include "connection/ble_presence.h"
#include "install_layout.h"
#include "connection/ble_transport.h"
#include "connection/device_discovery.h"
#include "macros/hook_library.h"
#include "macros/macro_list.h"
#include "page/device_runtime.h"
#include "page/ms_5_page_window.h"
#include "platform/program_folders.h"
#include "profiles/message_box_text.h"
#include "shell/app_switching.h"
#include "battery/battery_recorder.h"
#include "shell/battery_clocks.h"
#include "shell/battery_window.h"
#include "shell/device_backend.h"
#include "shell/main_window_rules.h"
#include "shell/program_icon.h"
#include "ui/menu_wnd.h"
#include "ui/msg_window.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"
#include "ui/qt_text.h"
#include "ui/skin_properties.h"

namespace kestrova {

CMainWnd::CMainWnd(ui::ResourceManager& resources, MainWindowParts parts)
    : WindowImplBase(resources),
      parts_(std::move(parts)),
      page_(parts_.page ? parts_.page : &placeholderPage_),
      controls_(*this),
      view_(controls_),
      background_(parts_.background)
{
}

void CMainWnd::setServiceEvents(ServiceEvents events)
{
    serviceEvents_ = std::move(events);
    view_.setJobObservers(serviceEvents_.applied, serviceEvents_.readBackEnded);
}

void CMainWnd::showWindow()
{
    if (background_) {
        background_ = false;
        createTrayIcon();
    }
    bringToFront();
}

CMainWnd::~CMainWnd() { shutdown(); }

// The start-up of the whole device side, in the order the page and the receivers need it.
void CMainWnd::initWindow()
{
    buildRuntime();
    if (!parts_.page) {
        ownPage_ = std::make_unique<CMS_5_Page>(*this, runtime_->profiles(), runtime_->mode(), *macros_);
        page_ = ownPage_.get();
        if (parts_.keyboardLayout)
            ownPage_->setKeyboardLayout(*parts_.keyboardLayout);
        // Without a global hook the dialogs capture keys in their own windows.
        if (parts_.hook && !parts_.hookSeesOnlyOwnWindows)
            ownPage_->setHookLibrary(parts_.hook);
        if (const ui::UiStatus bound = ownPage_->bindControls(); !bound)
            report(bound.error());
        // In the background the page's messages go to the log: there is no window to put them on.
        PageDialogs dialogs = ownPage_->dialogs();
        dialogs.ask = [this, ask = dialogs.ask](std::string_view titleKey, std::string_view textKey) {
            if (!background_)
                return ask && ask(titleKey, textKey);
            std::fprintf(stderr, "kestrova: %s\n", resources().getText(textKey).toLocal8Bit().constData());
            return false;
        };
        ownPage_->setDialogs(std::move(dialogs));
    }
    paintManager().addVirtualWindow(kDevicePageVirtualWindow, *page_);
    controls_.setRefresh(page_);
    controls_.setChanged([this] { updateDesktopStatus(); });
    // The icon theme's lookup takes several milliseconds and is no part of the first frame: it
    // runs once the event loop runs, after the window is shown.
    postTask([this] { setIcon(QIcon::fromTheme(QLatin1String(layout::kApplicationId), programIcon())); });
    alerts_.setStarting(true);
    setTimer(TIMER_START_SETTLED, kStartSettledMs);
    loadLanguageAndSettings();
    setTitle(resources().getText("mouse_name_text"));
    if (!background_)
        createTrayIcon();
    findControls();
    startPage();
    startAppSwitching();
    startDeviceEvents();
    startSleepEvents();
    enumerateReceivers();
    updateAccessNotice();
    updateDesktopStatus();
    placeWindow();
}

void CMainWnd::placeWindow()
{
    QWidget* w = widget();
    const QRect area = ui::primaryWorkArea();
    const QSize least = w->minimumSizeHint();
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    const std::optional<LeftWindow>& stored = parts_.settings.windowPlacement();
    if (const std::optional<WindowPlacement> place =
            stored ? restoredPlace(stored->normal, screens, least.width(), least.height()) : std::nullopt) {
        w->setGeometry(place->x, place->y, place->width, place->height);
    } else {
        const QSize wide = w->property(ui::skin_property::kWideSize).toSize();
        const Extent size = mainWindowSize({w->width(), w->height()}, {wide.width(), wide.height()},
                                           {least.width(), least.height()}, {area.width(), area.height()});
        w->resize(size.width, size.height);
        centerWindow();
    }
    placed_ = w->geometry();
    if (stored && stored->maximized)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    showMaximizedState();
}

void CMainWnd::rememberPlacement()
{
    const QWidget* w = widget();
    if (!w || shutDown_)
        return;
    QRect normal = w->isMaximized() ? w->normalGeometry() : w->geometry();
    // Maximised before it was first shown, the window knows no size of its own to go back to.
    if (!normal.isValid())
        normal = placed_;
    if (normal.isValid())
        parts_.settings.setWindowPlacement({{normal.x(), normal.y(), normal.width(), normal.height()}, w->isMaximized()});
}

// The button shows what a click does: maximise, or give the window its size back.
void CMainWnd::showMaximizedState()
{
    QWidget* button = maxBtn_.widget();
    if (!button)
        return;
    const char* key = isMaximized() ? "restore_size_text" : "maximize_text";
    maxBtn_.setText(isMaximized() ? QStringLiteral("❐") : QStringLiteral("□"));
    button->setProperty(ui::skin_property::kToolTipKey, key);
    button->setProperty(ui::skin_property::kAccessibleKey, key);
    maxBtn_.setToolTip(resources().getText(key));
    button->setAccessibleName(resources().getText(key));
}

void CMainWnd::buildRuntime()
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
    if (CableLibrary* simulated = backend.simulatedCable())
        runtime_ = std::make_unique<DeviceRuntime>(storeFiles_, store, ports, simulated);
    else
        runtime_ = std::make_unique<DeviceRuntime>(storeFiles_, store, ports, backend.takeCableModule());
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

void CMainWnd::loadLanguageAndSettings()
{
    const UserSettings& settings = parts_.settings.loadAtStartup(parts_.systemLocaleName);
    const ui::UiStatus loaded = resources().loadLanguage(qt(languageFile(settings.languageId)));
    if (!loaded)
        report(loaded.error());
    resources().reloadText();
    if (SettingsReconciler* checks = runtime_->settingsCheck())
        checks->setEnabled(settings.restoreSettings);
}

void CMainWnd::createTrayIcon()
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

void CMainWnd::findControls()
{
    ui::PaintManager& pm = paintManager();
    skinBtn_ = pm.find<ui::Button>("skin_btn");
    mainMenuBtn_ = pm.find<ui::Button>("main_menu_btn");
    aboutBtn_ = pm.find<ui::Button>("about_btn");
    minBtn_ = pm.find<ui::Button>("min_btn");
    maxBtn_ = pm.find<ui::Button>("max_btn");
    exitBtn_ = pm.find<ui::Button>("exit_btn");
    applyProgress_ = pm.find<ui::Progress>("apply_progress");
    deviceTabSwitch_ = pm.find<ui::TabLayout>("device_tab_switch");
    btnWebsite_ = pm.find<ui::Button>("btn_website");
    comboLan_ = pm.find<ui::Combo>("combo_lan");
    checkStartup_ = pm.find<ui::CheckBox>("check_startup");
    checkRestore_ = pm.find<ui::CheckBox>("check_restore");
    settingsVerifiedLabel_ = pm.find<ui::Label>("settings_verified");
    for (int n = 1; n <= kDeviceTabButtons; ++n)
        deviceTabs_[static_cast<std::size_t>(n - 1)] = pm.find<ui::Option>("option_device_" + std::to_string(n));
    noDeviceAccess_ = pm.findControl("no_device_access");
    noDeviceAccessDetails_ = pm.find<ui::Label>("no_device_access_details");
    noDeviceHint_ = pm.findControl("no_device_hint");

    const UserSettings& settings = parts_.settings.current();
    comboLan_.select(itemOfLanguageId(settings.languageId), ui::Notify::No);
    // The box shows what start-up found, so that a click turns autostart the way the user sees.
    checkStartup_.setChecked(settings.autostart != 0, ui::Notify::No);
    checkRestore_.setChecked(settings.restoreSettings, ui::Notify::No);
    // A link to nowhere is worse than none: the button shows only when a web site is configured.
    btnWebsite_.setVisible(!websiteAddress(parts_.settings.file().path(), parts_.websiteAddress).empty());
    for (const char* name : {"title_bar_logo", "no_device_picture"})
        if (auto* label = qobject_cast<QLabel*>(pm.findControl(name).widget()))
            label->setPixmap(programPixmap(label->maximumWidth(), label->devicePixelRatioF()));
}

void CMainWnd::startPage()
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
    if (ownPage_)
        ownPage_->startPage();
    view_.refreshView();

    HidApi& hid = parts_.backend.hid();
    runtime_->page().startConnections(
        [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) { post(message, wParam, lParam); },
        bluetoothPresence(hid, ble_.get()).present());
}

void CMainWnd::startDeviceEvents()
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

void CMainWnd::startSleepEvents()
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

void CMainWnd::enumerateReceivers()
{
    if (parts_.backend.hid().init() == 0)
        discovery_->enumerateAll();
}

// When the mouse is there but may not be opened, the no-device page says so, with the fix,
// instead of asking the user to plug it in.
void CMainWnd::updateAccessNotice()
{
    const std::vector<std::string> problems = parts_.backend.accessProblems();
    QStringList lines;
    for (const std::string& problem : problems)
        lines.append(qt(problem));
    noDeviceAccessDetails_.setText(lines.join(u'\n'));
    noDeviceAccess_.setVisible(!problems.empty());
    noDeviceHint_.setVisible(problems.empty());
}

void CMainWnd::exitProgram()
{
    rememberPlacement();
    closeDpiPopup();
    if (trayMenu_)
        trayMenu_->close();
    hide();
    if (parts_.quit)
        parts_.quit();
}

void CMainWnd::shutdown()
{
    if (shutDown_)
        return;
    rememberPlacement();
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
    paintManager().removeVirtualWindow(kDevicePageVirtualWindow);
    controls_.setRefresh(nullptr);
    controls_.setChanged({});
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
void CMainWnd::onSaveOutcome(bool saved)
{
    // Every change of the profiles ends in a save: the service follows them from here.
    if (!shutDown_ && serviceEvents_.changed)
        serviceEvents_.changed();
    if (shutDown_ || !saveNotice_.tellAfter(saved))
        return;
    std::fprintf(stderr, "kestrova: the profiles could not be saved in %s\n", parts_.dataFolder.string().c_str());
    if (parts_.tell)
        parts_.tell(kWarningTitleKey, kSaveFailTextKey);
    else
        CMsgWnd::ask(*this, kWarningTitleKey, kSaveFailTextKey);
}

bool CMainWnd::bluetoothReady() const { return ble_ && ble_->hasRegistration(); }

bool CMainWnd::hasTray() const { return tray_ && ui::TrayIcon::isAvailable(); }

void CMainWnd::report(const QString& problem)
{
    std::fprintf(stderr, "kestrova: %s\n", problem.toLocal8Bit().constData());
    startupProblems_.append(problem);
}

} // namespace kestrova
