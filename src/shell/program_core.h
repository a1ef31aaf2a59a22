#pragma once
// The running program's device side, which needs no display: the device runtime (the page's
// protocol side, the worker, the receivers and their listeners), the stores, the settings checks,
// the application rules, the battery history and what the desktop hears of the mouse (the tray
// tooltip's text, the notifications). It is the MessageTarget every other part posts its private
// messages to and sets its timers on. What it shows goes to its face (ProgramFace): the windowed
// program's window, tray and popups; in the background there is none, and a wish for the window
// goes where setWindowElsewhere() says.
//
// Life: construct, start() (the whole start-up of the stores and the receivers), run the event
// loop until exitProgram() asks it to end; shutdown() (also run by the destructor) ends
// everything in order.

#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/message_target.h"
#include "page/page_control_view.h"
#include "platform/platform_store_files.h"
#include "profiles/profile_switcher.h"
#include "protocol/settings_reconciler.h"
#include "shell/alert_texts.h"
#include "shell/desktop_alerts.h"
#include "shell/main_window_rules.h"
#include "shell/queued_page_view.h"
#include "shell/shell_settings.h"
#include "ui/message_pump.h"

namespace kestrova::ui {
class TextResources;
} // namespace kestrova::ui

namespace kestrova {

class AppSwitching;
class BatteryHistory;
class BatteryRecorder;
class BleTransport;
class DeviceBackend;
class DeviceDiscovery;
class DevicePageCore;
class DevicePageHooks;
class DesktopNotifier;
class DeviceRuntime;
class HookLibrary;
class KeyboardLayout;
class MacroList;
class ProgramFace;
struct ProfileEvents;
struct ProfileOperationResult;

struct ProgramParts {
    ShellSettings& settings;
    DeviceBackend& backend;
    std::filesystem::path dataFolder;
    // The locale name the language is chosen from when CONFIG.ini names none.
    std::string systemLocaleName;
    // Where btn_website leads unless CONFIG.ini says otherwise; empty: nowhere, and the button
    // is hidden unless CONFIG.ini names a site.
    std::string websiteAddress;
    // Ends the event loop (the program's exit).
    std::function<void()> quit;
    // Opens a web address with the desktop's default handler.
    std::function<void(const QString& address)> openUrl;
    // The device page; null: the window builds the program's own.
    DevicePageHooks* page = nullptr;
    // The clock of the transport's pauses; null: the steady clock. The listener threads' reads
    // wait on the devices themselves.
    Clock* transportClock = nullptr;
    // The user's keyboard layout for key names; null: the US layout.
    const KeyboardLayout* keyboardLayout = nullptr;
    // Keys and buttons for macro recording and key capture; null: none. It hears only what
    // happens inside the program's own windows when hookSeesOnlyOwnWindows is set.
    HookLibrary* hook = nullptr;
    bool hookSeesOnlyOwnWindows = false;
    // Tells the user something that went wrong on its own (a save that failed); null: the
    // program's message box, or a notification without a window.
    std::function<void(std::string_view titleKey, std::string_view textKey)> tell = nullptr;
    // Where desktop notifications go; null: none are shown.
    DesktopNotifier* notifier = nullptr;
    // Where the battery's statuses are recorded, for the Battery view, the estimate in the tray
    // tooltip and kestrova-ctl; null: nowhere, and there is no Battery view.
    BatteryHistory* batteryHistory = nullptr;
    // Profiles follow the application in front as the rules in the Data folder ask (off in
    // tests that do not test it: it connects to the desktop and the session bus).
    bool followFocus = false;
    // Hears the level while the mouse is connected over Bluetooth, and none otherwise (the
    // desktop's power panel shows it through BlueZ); empty: nobody.
    std::function<void(std::optional<int> level)> bluetoothBattery = nullptr;
    // The settings checks' pauses: settling, verifying, the tries after a failure.
    ReconcileTiming settingsCheckTiming = {};
    // Whether the desktop shows a tray now; empty: ask the desktop.
    std::function<bool()> trayAvailable = nullptr;
};

// What the runtime tells the session service. Each may be empty.
struct ServiceEvents {
    // After every change the window shows or the store saves (UI thread).
    std::function<void()> changed;
    // Every apply's and read-back's end (the worker's or the Bluetooth thread).
    std::function<void(const ApplyResult&)> applied;
    std::function<void(const ReadBackResult&)> readBackEnded;
    // The battery fell to a low mark (UI thread).
    std::function<void(int level)> batteryLow;
    // A settings check told the user something (UI thread): "verified", "restored" or "failed",
    // the connection's word and, for a failure, the reason's.
    std::function<void(const std::string& outcome, const std::string& connection, const std::string& reason)>
        settingsChecked;
    // The application rules changed (UI thread).
    std::function<void()> rulesChanged;
};

class ProgramCore : public MessageTarget {
public:
    // face: what shows the program on the desktop; null in the background. It must outlive
    // the runtime's shutdown().
    ProgramCore(ui::TextResources& texts, ProgramParts parts, ProgramFace* face = nullptr);
    ~ProgramCore() override;
    ProgramCore(const ProgramCore&) = delete;
    ProgramCore& operator=(const ProgramCore&) = delete;

    // Set before start(); the events start with the runtime.
    void setServiceEvents(ServiceEvents events);
    // Where the window comes from while the program has no face (the program starts again with
    // it); none: the wish is ignored.
    void setWindowElsewhere(std::function<void()> elsewhere) { windowElsewhere_ = std::move(elsewhere); }
    // The stores, the receivers and the listeners.
    void start();

    // "exit" of the tray menu (and SIGTERM, SIGINT): closes the face's popups and menus and ends
    // the event loop.
    void exitProgram();
    // Pauses the listeners, tears the runtime down (the worker is joined before the cable
    // module goes), and the face with it. Safe to call more than once.
    void shutdown();

    // MessageTarget; any thread.
    void post(Message message) override;
    void setTimer(TimerId id, unsigned milliseconds) override;
    void killTimer(TimerId id) override;
    // Runs task on the UI thread, after everything posted before it; any thread.
    void postTask(std::function<void()> task) { pump_.postTask(std::move(task)); }
    // The private messages and timers, public so that tests can drive them directly.
    void handleMessage(const Message& message);
    void onTimer(TimerId id);

    ui::TextResources& resources() const { return texts_; }
    const ProgramParts& parts() const { return parts_; }
    // What went wrong at start-up that the user should know (a language file that would not
    // load); the program shows it once the window is up.
    const QStringList& startupProblems() const { return startupProblems_; }
    void report(const QString& problem);

    DeviceRuntime* runtime() { return runtime_.get(); }
    DeviceDiscovery* discovery() { return discovery_.get(); }
    // Bluetooth takes reports once the mouse's notifications are subscribed.
    bool bluetoothReady() const;
    const UserSettings& settings() const { return parts_.settings.current(); }
    MacroList& macros() { return *macros_; }
    // The profiles that follow the application in front; null unless the parts ask for it.
    AppSwitching* appSwitching() { return switching_.get(); }
    // The connections and the battery as the page shows them now.
    DesktopMouseStatus mouseStatus() const;
    const QString& trayToolTip() const { return trayToolTip_; }
    // "Settings last verified at 14:05", empty until a check has verified them.
    const QString& settingsVerifiedText() const { return settingsVerified_; }
    // When a check last verified them, in seconds since 1970; 0 before the first.
    std::int64_t settingsLastVerified() const { return verifiedAtEpoch_; }
    // A profile operation from outside the page (the application rules, the session service):
    // the page shows it when there is one; the apply it asks for goes out either way.
    void carryOut(const ProfileOperationResult& result);
    // Shows the operation on the window's page; false when there is none.
    bool showOnPage(const ProfileOperationResult& result);
    // A dialog of the window is open (its lists are the dialog's until it closes).
    bool dialogOpen() const;
    bool isShutDown() const { return shutDown_; }

    // What the page tells of the profiles, for the application rules.
    ProfileEvents profileEvents();

    // The settings the window's controls change.
    void applyLanguage(int languageId);
    void setAutostart(bool on);
    void setRestoreSettings(bool on);
    // The lines that say why the mouse cannot be opened; empty when nothing refuses.
    std::vector<std::string> accessProblems() const;

protected:
    QueuedPageView& pageView() { return controls_; }
    // The window shows what the runtime found out about access to the mouse.
    void updateAccessNotice();

private:
    void buildRuntime();
    void loadLanguageAndSettings();
    void loadStores();
    void startConnections();
    void startDeviceEvents();
    void startAppSwitching();
    void startSleepEvents();
    SwitchState switchState() const;
    // As a click in the list would, but sending only what differs from what the mouse has;
    // false when no profile has that name.
    bool selectProfileByName(const std::u16string& name);
    void enumerateReceivers();
    void windowWanted();
    // Follows the page's changes with the tray tooltip and the notifications.
    void updateDesktopStatus();
    // Records the status in the battery history (heartbeat: the periodic look that extends the
    // span of an unchanged status); true when the level or charging changed.
    bool recordBattery(const DesktopMouseStatus& status, bool heartbeat);

    void onDeviceTabsUpdate();
    void onCableEvent(const CableEvent& event);
    void onSaveOutcome(bool saved);

    // What the settings checks found, from the worker, handed to the UI thread.
    class SettingsCheckNotices final : public SettingsCheckListener {
    public:
        explicit SettingsCheckNotices(ProgramCore& program) : program_(program) {}
        void settingsVerified(Link link) override;
        void settingsRestored(Link link) override;
        void restoreFailed(std::optional<Delivery> reason) override;

    private:
        ProgramCore& program_;
    };
    void tellDesktop(const NotificationText& text);
    void tellService(const char* outcome, std::optional<Link> link, const std::string& reason);

    ui::TextResources& texts_;
    ProgramParts parts_;
    ProgramFace* face_;
    ui::MessagePump pump_;
    QueuedPageView controls_;
    // What the runtime and discovery show, in the page's terms, on controls_.
    PageControlView view_;
    SteadyClock clock_;
    PlatformStoreFiles storeFiles_;
    std::atomic<DevicePageCore*> pageCore_{nullptr};
    std::unique_ptr<BleTransport> ble_;
    std::unique_ptr<DeviceRuntime> runtime_;
    std::unique_ptr<DeviceDiscovery> discovery_;
    std::unique_ptr<MacroList> macros_;
    std::unique_ptr<AppSwitching> switching_;
    bool eventsStarted_ = false;
    bool shutDown_ = false;
    QStringList startupProblems_;
    SaveFailureNotice saveNotice_;
    DesktopAlerts alerts_;
    QString trayToolTip_;
    std::unique_ptr<BatteryRecorder> batteryRecorder_;
    std::unique_ptr<QTimer> batteryHeartbeat_;
    std::optional<std::pair<std::optional<int>, bool>> lastBatteryShown_;
    std::u16string timeLeft_; // for the tray tooltip, as of the last change of the battery
    SettingsCheckNotices settingsCheckNotices_{*this};
    QString verifiedAt_;
    std::int64_t verifiedAtEpoch_ = 0;
    QString settingsVerified_;
    bool sleepEventsStarted_ = false;
    ServiceEvents serviceEvents_;
    std::function<void()> windowElsewhere_;
};

} // namespace kestrova
