#pragma once
// The program's main window: the skin "main.xml" with its title-bar buttons, the device tab
// area, the language and autostart controls, and the device page inside it. The program's
// runtime builds it when the window is wanted and may let it go again in the tray; everything
// that must go on without a window (the mouse, the stores, the tray, the session service) lives
// in the runtime, which the window reaches for its settings and hands its messages and timers to.
//
// Life: the runtime constructs it and calls create(), which binds the page and shows what the
// runtime knows; shown and hidden by the runtime; dropped by the runtime.

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/device_page_window.h"
#include "shell/main_window_bindings.h"
#include "shell/main_window_layout.h"
#include "shell/shell_settings.h"
#include "ui/controls.h"
#include "ui/window_impl_base.h"

namespace kestrova {

class CMS_5_Page;
class ProgramRuntime;

inline constexpr int kDeviceTabButtons = 20;

class CMainWnd final : public ui::WindowImplBase {
public:
    // The runtime must outlive the window.
    explicit CMainWnd(ProgramRuntime& program);
    ~CMainWnd() override;

    std::string_view windowClassName() const override { return "Kestrova gaming mouse"; }
    QString skinFile() const override { return QStringLiteral("main.xml"); }

    // The device page: the program's own, or the one the runtime's parts brought.
    DevicePageHooks& page() { return *page_; }
    // The program's own page; null when the parts brought one.
    CMS_5_Page* devicePage() { return ownPage_.get(); }

    // Keeps where the window is now for the next start, and for the window built again after
    // this one was let go in the tray.
    void rememberPlacement();
    // What the user arranged; restoreLayout() gives it to a window built again, once shown.
    MainWindowLayout layout() const;
    void restoreLayout(const MainWindowLayout& layout);
    // Whether the user is at work in something of the window that would be lost with it: a
    // dialog, a menu, an apply that waits for the end of a burst of edits.
    bool inUse() const;
    // The page is going: an apply still waiting for its timer goes out now.
    void flushPendingApply();

    // What the runtime shows on the window's own controls.
    void showSettings(const UserSettings& settings);
    void showLanguage(int languageId, const QString& title);
    void showSettingsVerified(const QString& text);
    void showAccessProblems(const std::vector<std::string>& problems);
    void showAppRulesButton();

    // The window's private messages and timers are the runtime's.
    void handleMessage(const Message& message) override;
    void onTimer(TimerId id) override;

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;
    bool onCloseRequest() override;
    void onWindowStateChange() override { showMaximizedState(); }

private:
    void buildPage();
    void findControls();
    // The place and size the window was left at, on a screen that is still there; else its
    // first size, centred on the primary screen.
    void placeWindow();
    void showMaximizedState();
    // What the window's own controls ask for; n gives the list's new item or the box's new state.
    void carryOut(MainWindowEvent event, const ui::Notification& n);
    void openAbout();
    void openAppRules();

    ProgramRuntime& program_;
    PlaceholderDevicePage placeholderPage_;
    std::unique_ptr<CMS_5_Page> ownPage_;
    DevicePageHooks* page_;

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
