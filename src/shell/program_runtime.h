#pragma once
// The windowed program: the device side (ProgramCore) with its face on the desktop, the tray icon
// and its menu, the DPI popup, the Battery view and the main window, which it builds only when the
// window is wanted: at a start with the window, when the user asks for it from the tray or a
// second start, and again after it was let go in the tray.
//
// Life: construct, start() (the device side, the tray icon, and the window unless the program
// starts in the tray), run the event loop until exitProgram() asks it to end; shutdown() (also
// run by the destructor) ends everything in order.

#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battery/battery_plot.h"
#include "page/dpi_msg_window.h"
#include "shell/main_window_layout.h"
#include "shell/program_core.h"
#include "shell/program_face.h"
#include "shell/window_page_controls.h"
#include "ui/ui_status.h"

namespace kestrova::ui {
class MenuWnd;
class ResourceManager;
class TrayIcon;
} // namespace kestrova::ui

namespace kestrova {

class CBatteryWnd;
class CMainWnd;
class CMS_5_Page;

// How long the window stays built after it went to the tray; shown again sooner, it is there at
// once. Built again, it looks as it was left.
inline constexpr unsigned kReleaseHiddenWindowMs = 30 * 1000;

class ProgramRuntime final : private ProgramFace, public ProgramCore {
public:
    ProgramRuntime(ui::ResourceManager& resources, ProgramParts parts);
    ~ProgramRuntime() override;

    // Runs once, before the first of the program's windows or menus is built (the style sheet is
    // read then); none: nothing runs.
    void setBeforeFirstWindow(std::function<void()> ready) { beforeFirstWindow_ = std::move(ready); }
    // The device side and the tray icon; then the window (not yet shown) unless the program
    // starts in the tray (withWindow false). A main skin that cannot be loaded gives the failure.
    ui::UiStatus start(bool withWindow = true);

    // The window, built first if it is not there. Null when its skin cannot be loaded (the
    // reason went to startupProblems()).
    CMainWnd* ensureWindow();
    // The window as it is now; null while the program has none.
    CMainWnd* window() { return window_.get(); }
    // Shows the window, built first if need be.
    void showWindow() override;
    // The start at login: the program stays in the tray, or the window is minimised where there
    // is none.
    void startInTray();
    // The window's close: into the tray, or minimised where there is none.
    void hideToTray();

    ui::ResourceManager& resources() const { return resources_; }
    // What the runtime showed on controls of the window, shown on them again (they were built
    // after the rest of the window).
    void showAgain(const std::vector<std::string>& controls) { pageView().replay(controls); }
    bool hasTray() const;
    // Whether the tray icon has been put in the tray (whether or not the desktop shows one).
    bool trayIconShown() const;
    CDPIMsg* dpiPopup() { return dpiPopup_.window(); }
    // The device page of the window; null while there is none, or when the parts brought one.
    CMS_5_Page* devicePage();
    ui::MenuWnd* trayMenu() { return trayMenu_.get(); }
    // The Battery view, from its opening until it is let go in the tray.
    CBatteryWnd* batteryView() { return batteryView_.get(); }
    void openBatteryView();

private:
    ui::UiStatus buildWindow();
    // Before any widget of the program is built.
    void readyWindows();
    void createTrayIcon();
    void showTrayIcon(const QString& title);
    // Lets the window go if it is still hidden and nothing of it is in use; the memory it held
    // (or, after a start in the tray, what the start ran through) goes back to the system.
    void releaseHiddenWindow();

    void onTrayClick(TrayClick click);
    void onMenuCommand(const std::string& name);
    void openTrayMenu();
    void showDpiPopup(int dpiUnits);
    void closeDpiPopup();

    // ProgramFace
    void handleFaceMessage(const Message& message) override;
    void onFaceTimer(TimerId id) override;
    PageControls* pageControls() override;
    void showToolTip(const QString& toolTip) override;
    void showSettingsVerified(const QString& line) override;
    void showSettings(const UserSettings& settings) override;
    void showLanguage(int languageId) override;
    void showAccessProblems(const std::vector<std::string>& problems) override;
    void batteryRecorded() override;
    bool showOperation(const ProfileOperationResult& result) override;
    bool tellSaveFailure() override;
    bool inUse() const override;
    bool dialogOpen() const override;
    void closeForExit() override;
    void tearDown() override;
    void removeTray() override;

    ui::ResourceManager& resources_;
    std::unique_ptr<ui::TrayIcon> tray_;
    std::unique_ptr<ui::MenuWnd> trayMenu_;
    DpiPopup dpiPopup_;
    // Built on demand and let go in the tray; layout_ keeps what the user arranged in it.
    std::unique_ptr<CMainWnd> window_;
    std::optional<WindowPageControls> windowControls_;
    std::optional<MainWindowLayout> layout_;
    bool trayNoticeShown_ = false;
    std::unique_ptr<CBatteryWnd> batteryView_;
    // Where the Battery view stood and the range it showed when it was let go in the tray.
    struct BatteryViewPlace {
        PlotRange range;
        QRect geometry;
    };
    std::optional<BatteryViewPlace> batteryViewLeft_;
    std::function<void()> beforeFirstWindow_;
};

} // namespace kestrova
