#pragma once
// The program's main window: the skin "main.xml" with its title-bar buttons, the device tab
// area, the language and autostart controls, the tray icon and its menu, and the DPI popup. It
// owns the device runtime (the page's protocol side, the worker, the receivers and their
// listeners) and is the MessageTarget every other part posts its private messages to and sets
// its timers on.
//
// Life: construct, create() (which runs the whole start-up of the page and the receivers), show,
// run the event loop until exitProgram() asks the loop to end; shutdown() (also run by the
// destructor) then ends everything in order.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "page/device_page_window.h"
#include "page/dpi_msg_window.h"
#include "page/page_control_view.h"
#include "platform/platform_store_files.h"
#include "profiles/profile_switcher.h"
#include "protocol/settings_reconciler.h"
#include "shell/alert_texts.h"
#include "shell/desktop_alerts.h"
#include "shell/queued_page_view.h"
#include "shell/main_window_rules.h"
#include "shell/shell_settings.h"
#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova::ui {
class MenuWnd;
class TrayIcon;
} // namespace kestrova::ui

namespace kestrova {

class AppSwitching;
class BatteryHistory;
class BatteryRecorder;
class CBatteryWnd;
class BleTransport;
class HookLibrary;
class CMS_5_Page;
class DeviceBackend;
class DeviceDiscovery;
class DevicePageCore;
class DesktopNotifier;
class DeviceRuntime;
class KeyboardLayout;
class MacroList;

inline constexpr int kDeviceTabButtons = 20;

struct MainWindowParts {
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
    // The device page; null: a placeholder that does nothing.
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
    // program's message box.
    std::function<void(std::string_view titleKey, std::string_view textKey)> tell = nullptr;
    // Where desktop notifications go; null: none are shown.
    DesktopNotifier* notifier = nullptr;
    // Started in the background: no window and no tray icon until the window is asked for
    // (UM_SHOW_MAIN_WINDOW); the device side runs all the same.
    bool background = false;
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
};

// What the window tells the session service. Each may be empty.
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

class CMainWnd final : public ui::WindowImplBase {
public:
    CMainWnd(ui::ResourceManager& resources, MainWindowParts parts);
    ~CMainWnd() override;

    std::string_view windowClassName() const override { return "Kestrova gaming mouse"; }
    QString skinFile() const override { return QStringLiteral("main.xml"); }

    // What went wrong at start-up that the user should know (a language file that would not
    // load); the program shows it once the window is up.
    const QStringList& startupProblems() const { return startupProblems_; }

    // "exit" of the tray menu (and SIGTERM, SIGINT): closes the DPI popup and the tray menu and
    // ends the event loop.
    void exitProgram();
    // Set before create(); the events start with the runtime.
    void setServiceEvents(ServiceEvents events);
    // Shows the window (and, after a start in the background, creates the tray icon first).
    void showWindow();
    bool inBackground() const { return background_; }
    // The start at login: the window stays in the tray, or is minimised where there is none.
    void startInTray();
    // Pauses the listeners, tears the runtime down (the worker is joined before the cable
    // module goes) and removes the tray icon. Safe to call more than once.
    void shutdown();

    // The private messages and timers, public so that tests can drive them directly.
    bool handleCustomMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void onTimer(unsigned id) override;

    DeviceRuntime* runtime() { return runtime_.get(); }
    DeviceDiscovery* discovery() { return discovery_.get(); }
    // Bluetooth takes reports once the mouse's notifications are subscribed.
    bool bluetoothReady() const;
    const UserSettings& settings() const { return parts_.settings.current(); }
    bool hasTray() const;
    CDPIMsg* dpiPopup() { return dpiPopup_.window(); }
    // The device page the window built; null when the parts brought one.
    CMS_5_Page* devicePage() { return ownPage_.get(); }
    MacroList& macros() { return *macros_; }
    // The profiles that follow the application in front; null unless the parts ask for it.
    AppSwitching* appSwitching() { return switching_.get(); }
    ui::MenuWnd* trayMenu() { return trayMenu_.get(); }
    // The connections and the battery as the page shows them now.
    DesktopMouseStatus mouseStatus() const;
    const QString& trayToolTip() const { return trayToolTip_; }
    // "Settings last verified at 14:05", empty until a check has verified them.
    const QString& settingsVerifiedText() const { return settingsVerified_; }
    // When a check last verified them, in seconds since 1970; 0 before the first.
    std::int64_t settingsLastVerified() const { return verifiedAtEpoch_; }
    // The Battery view, once it has been opened.
    CBatteryWnd* batteryView() { return batteryView_.get(); }
    void openBatteryView();

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;
    bool onCloseRequest() override;
    void onWindowStateChange() override { showMaximizedState(); }

private:
    void buildRuntime();
    void loadLanguageAndSettings();
    void createTrayIcon();
    void findControls();
    void startPage();
    void startDeviceEvents();
    void startAppSwitching();
    SwitchState switchState() const;
    void openAppRules();
    void enumerateReceivers();
    void updateAccessNotice();
    // The place and size the window was left at, on a screen that is still there; else its
    // first size, centred on the primary screen.
    void placeWindow();
    // Keeps where the window is now for the next start.
    void rememberPlacement();
    void showMaximizedState();
    // Follows the page's changes with the tray tooltip and the notifications.
    void updateDesktopStatus();
    // Records the status in the battery history (heartbeat: the periodic look that extends the
    // span of an unchanged status); true when the level or charging changed.
    bool recordBattery(const DesktopMouseStatus& status, bool heartbeat);

    void onClick(const std::string& sender);
    // Handlers of the window's private messages (handleCustomMessage routes them).
    void onTrayNotify(std::intptr_t mouseMessage);
    void onMenuCommand(std::uintptr_t record);
    void onDeviceTabsUpdate();
    void onCableMonitor(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void hideToTray();
    bool trayNoticeShown_ = false;
    void openAbout();
    void openTrayMenu();
    void applyLanguage(int languageId);
    void setAutostart(bool on);
    void showDpiPopup(std::uintptr_t wParam, std::intptr_t lParam);
    void closeDpiPopup();
    void report(const QString& problem);
    void onSaveOutcome(bool saved);
    void setRestoreSettings(bool on);
    void startSleepEvents();

    // What the settings checks found, from the worker, handed to the UI thread.
    class SettingsCheckNotices final : public SettingsCheckListener {
    public:
        explicit SettingsCheckNotices(CMainWnd& window) : window_(window) {}
        void settingsVerified(Link link) override;
        void settingsRestored(Link link) override;
        void restoreFailed(std::optional<Delivery> reason) override;

    private:
        CMainWnd& window_;
    };
    void tellDesktop(const NotificationText& text);
    void tellService(const char* outcome, std::optional<Link> link, const std::string& reason);

    MainWindowParts parts_;
    PlaceholderDevicePage placeholderPage_;
    // The device page when the parts bring none (the program); built with the runtime.
    std::unique_ptr<CMS_5_Page> ownPage_;
    DevicePageHooks* page_;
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
    std::unique_ptr<ui::TrayIcon> tray_;
    std::unique_ptr<ui::MenuWnd> trayMenu_;
    DpiPopup dpiPopup_{*this, *this};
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
    std::unique_ptr<CBatteryWnd> batteryView_;
    SettingsCheckNotices settingsCheckNotices_{*this};
    QString verifiedAt_;
    std::int64_t verifiedAtEpoch_ = 0;
    QString settingsVerified_;
    bool sleepEventsStarted_ = false;
    bool background_ = false;
    ServiceEvents serviceEvents_;

    ui::Button skinBtn_;
    ui::Button mainMenuBtn_;
    ui::Button aboutBtn_;
    ui::Button minBtn_;
    ui::Button maxBtn_;
    QRect placed_; // where placeWindow() put the window
    ui::Button exitBtn_;
    ui::Progress applyProgress_;
    ui::TabLayout deviceTabSwitch_;
    ui::Button btnWebsite_;
    ui::Combo comboLan_;
    ui::CheckBox checkStartup_;
    ui::CheckBox checkRestore_;
    ui::Label settingsVerifiedLabel_;
    std::array<ui::Option, kDeviceTabButtons> deviceTabs_;
    ui::Control noDeviceAccess_;
    ui::Label noDeviceAccessDetails_;
    ui::Control noDeviceHint_;
};

} // namespace kestrova
