#include "shell/program_core.h"

#include <cstdio>
#include <utility>

#include "battery/battery_recorder.h"
#include "backend/device_backend.h"
#include "common/messages.h"
#include "connection/ble_presence.h"
#include "connection/ble_transport.h"
#include "connection/device_discovery.h"
#include "macros/macro_list.h"
#include "page/deferred_apply.h"
#include "page/device_runtime.h"
#include "profiles/message_box_text.h"
#include "profiles/profile_operations.h"
#include "shell/app_switching.h"
#include "shell/battery_clocks.h"
#include "shell/desktop_notifier.h"
#include "shell/program_face.h"
#include "ui/qt_text.h"
#include "ui/text_resources.h"

namespace kestrova {

ProgramCore::ProgramCore(ui::TextResources& texts, ProgramParts parts, ProgramFace* face)
    : texts_(texts),
      parts_(std::move(parts)),
      face_(face),
      pump_({[this](const Message& message) { handleMessage(message); }, [this](TimerId id) { onTimer(id); }}),
      controls_(pump_, [this]() -> PageControls* { return face_ ? face_->pageControls() : nullptr; }),
      view_(controls_)
{
}

ProgramCore::~ProgramCore() { shutdown(); }

void ProgramCore::setServiceEvents(ServiceEvents events)
{
    serviceEvents_ = std::move(events);
    view_.setJobObservers(serviceEvents_.applied, serviceEvents_.readBackEnded);
}

void ProgramCore::post(Message message) { pump_.post(std::move(message)); }

void ProgramCore::setTimer(TimerId id, unsigned milliseconds) { pump_.setTimer(id, milliseconds); }

void ProgramCore::killTimer(TimerId id) { pump_.killTimer(id); }

// The start-up of the whole device side, in the order the page and the receivers need it.
void ProgramCore::start()
{
    buildRuntime();
    controls_.setChanged([this] { updateDesktopStatus(); });
    alerts_.setStarting(true);
    setTimer(TimerId::StartSettled, kStartSettledMs);
    loadLanguageAndSettings();
    loadStores();
    view_.refreshView();
    startConnections();
    startAppSwitching();
    startDeviceEvents();
    startSleepEvents();
    enumerateReceivers();
    updateDesktopStatus();
}

void ProgramCore::windowWanted()
{
    if (face_)
        face_->showWindow();
    else if (windowElsewhere_)
        windowElsewhere_();
}

void ProgramCore::buildRuntime()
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
                                                   &runtime_->handoff());
    macros_ = std::make_unique<MacroList>(storeFiles_, MacroList::filePathIn(storeFiles_, parts_.dataFolder));
}

void ProgramCore::loadLanguageAndSettings()
{
    const UserSettings& settings = parts_.settings.loadAtStartup(parts_.systemLocaleName);
    const ui::UiStatus loaded = resources().loadLanguage(qt(languageFile(settings.languageId)));
    if (!loaded)
        report(loaded.error());
    resources().reloadText();
    if (SettingsReconciler* checks = runtime_->settingsCheck())
        checks->setEnabled(settings.restoreSettings);
}

void ProgramCore::loadStores()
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

void ProgramCore::startConnections()
{
    HidApi& hid = parts_.backend.hid();
    runtime_->page().startConnections(
        [this](const CableEvent& event) { postCableEvent(*this, event); },
        bluetoothPresence(hid, ble_.get()).present());
}

void ProgramCore::startDeviceEvents()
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

void ProgramCore::startSleepEvents()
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

void ProgramCore::enumerateReceivers()
{
    if (parts_.backend.hid().init() == 0)
        discovery_->enumerateAll();
}

// When the mouse is there but may not be opened, the no-device page says so, with the fix,
// instead of asking the user to plug it in.
void ProgramCore::updateAccessNotice()
{
    if (face_)
        face_->showAccessProblems(parts_.backend.accessProblems());
}

void ProgramCore::exitProgram()
{
    if (face_)
        face_->closeForExit();
    if (parts_.quit)
        parts_.quit();
}

void ProgramCore::shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    if (face_)
        face_->tearDown();
    // Nothing is selected any more once the page's side goes.
    switching_.reset();
    batteryHeartbeat_.reset();
    if (batteryRecorder_)
        batteryRecorder_->stop(readBatteryClocks());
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
    if (face_)
        face_->removeTray();
}

// The settings stay in memory and keep reaching the mouse; the user learns that they are not
// kept, once until a save succeeds again.
void ProgramCore::onSaveOutcome(bool saved)
{
    // Every change of the profiles ends in a save: the service follows them from here.
    if (!shutDown_ && serviceEvents_.changed)
        serviceEvents_.changed();
    if (shutDown_ || !saveNotice_.tellAfter(saved))
        return;
    std::fprintf(stderr, "kestrova: the profiles could not be saved in %s\n", parts_.dataFolder.string().c_str());
    // Over the window when there is one, else as a notification.
    if (parts_.tell)
        parts_.tell(kWarningTitleKey, kSaveFailTextKey);
    else if (!(face_ && face_->tellSaveFailure()) && parts_.notifier)
        parts_.notifier->show(resources().getText(kWarningTitleKey), resources().getText(kSaveFailTextKey), true);
}

bool ProgramCore::bluetoothReady() const { return ble_ && ble_->hasRegistration(); }

std::vector<std::string> ProgramCore::accessProblems() const { return parts_.backend.accessProblems(); }

bool ProgramCore::showOnPage(const ProfileOperationResult& result) { return face_ && face_->showOperation(result); }

bool ProgramCore::dialogOpen() const { return face_ && face_->dialogOpen(); }

void ProgramCore::carryOut(const ProfileOperationResult& result)
{
    if (showOnPage(result))
        return;
    if (!result.error.empty())
        std::fprintf(stderr, "kestrova: %s\n", result.error.c_str());
    if (result.requestApply)
        requestApply(*this);
}

void ProgramCore::report(const QString& problem)
{
    std::fprintf(stderr, "kestrova: %s\n", problem.toLocal8Bit().constData());
    startupProblems_.append(problem);
}

} // namespace kestrova
