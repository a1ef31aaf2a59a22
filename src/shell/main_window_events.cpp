// The main window's reactions: notifications of its own controls, its private messages and
// timers, the tray icon and its menu, the language and autostart settings, the DPI popup.

#include <QCursor>
#include <QMessageBox>
#include <QWidget>

#include "common/messages.h"
#include "connection/device_discovery.h"
#include "page/device_page_core.h"
#include "page/device_runtime.h"
#include "page/dpi_popup_text.h"
#include "shell/about_window.h"
#include "shell/battery_window.h"
#include "shell/desktop_notifier.h"
#include "shell/main_window.h"
#include "shell/main_window_rules.h"
#include "ui/menu_wnd.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"
#include "ui/qt_text.h"

namespace kestrova {

namespace {

constexpr std::string_view kDeviceTabPrefix = "option_device_";

// N for "option_device_N" with N from 1 to 20, else 0.
int deviceTabNumber(std::string_view name)
{
    if (name.substr(0, kDeviceTabPrefix.size()) != kDeviceTabPrefix)
        return 0;
    const std::string_view digits = name.substr(kDeviceTabPrefix.size());
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || n > kDeviceTabButtons)
            return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= kDeviceTabButtons ? n : 0;
}

} // namespace

void CMainWnd::notify(const ui::Notification& n)
{
    // Controls of the page reach the page directly; one that strays here is not the window's.
    if (!n.virtualWindow.empty())
        return;
    if (n.type == ui::notify::kClick) {
        onClick(n.sender);
    } else if (n.type == ui::notify::kSelectChanged) {
        if (const int tab = deviceTabNumber(n.sender))
            deviceTabSwitch_.selectPage(tab);
    } else if (n.is(ui::notify::kItemSelect, "combo_lan")) {
        applyLanguage(languageIdOfItem(static_cast<int>(n.wParam)));
    } else if (n.is(ui::notify::kCheckClick, "check_startup")) {
        setAutostart(n.wParam != 0);
    } else if (n.is(ui::notify::kCheckClick, "check_restore")) {
        setRestoreSettings(n.wParam != 0);
    }
}

void CMainWnd::onClick(const std::string& sender)
{
    if (sender == "exit_btn") {
        hideToTray();
    } else if (sender == "min_btn") {
        minimize();
    } else if (sender == "max_btn") {
        toggleMaximized();
    } else if (sender == "btn_website") {
        if (parts_.openUrl)
            parts_.openUrl(qt(websiteAddress(parts_.settings.file().path(), parts_.websiteAddress)));
    } else if (sender == "about_btn") {
        openAbout();
    } else if (sender == "btn_app_rules") {
        openAppRules();
    }
}

// The window manager's close does what the window's own close button does.
bool CMainWnd::onCloseRequest()
{
    hideToTray();
    return false;
}

// Without a tray the window could not be brought back from there, so it is minimised instead.
void CMainWnd::hideToTray()
{
    if (!hasTray()) {
        minimize();
        return;
    }
    rememberPlacement();
    hide();
    // Once a run: a window that vanishes reads as a program that ended, unless it says so.
    if (trayNoticeShown_ || !parts_.notifier || !settings().notifications)
        return;
    trayNoticeShown_ = true;
    parts_.notifier->show(resources().getText("tray_notice_title_text"), resources().getText("tray_notice_text"), false);
}

void CMainWnd::startInTray()
{
    if (!hasTray())
        minimize();
}

void CMainWnd::openAbout()
{
    const UserSettings& s = parts_.settings.current();
    CAboutWnd about(resources(), *this, AboutSettings{s.languageId, s.autostart}, KESTROVA_VERSION);
    if (const ui::UiStatus created = about.create(this, ui::WindowStyle::Dialog); !created) {
        report(created.error());
        QMessageBox::warning(widget(), QStringLiteral("Kestrova"), created.error());
        return;
    }
    about.centerWindow();
    about.showModal();
}

void CMainWnd::openTrayMenu()
{
    // A fresh menu at the pointer each time, even when one is open.
    trayMenu_.reset();
    trayMenu_ = std::make_unique<ui::MenuWnd>(*this);
    if (const ui::UiStatus loaded = trayMenu_->load(QStringLiteral("traymenu.xml")); !loaded) {
        report(loaded.error());
        trayMenu_.reset();
        // The window is the user's way back to the program then.
        bringToFront();
        QMessageBox::warning(widget(), QStringLiteral("Kestrova"), loaded.error());
        return;
    }
    trayMenu_->popup(QCursor::pos() - QPoint(0, kTrayMenuLift));
}

void CMainWnd::applyLanguage(int languageId)
{
    const ui::UiStatus loaded = resources().loadLanguage(qt(languageFile(languageId)));
    if (!loaded)
        report(loaded.error());
    resources().reloadText();
    if (QWidget* w = widget())
        w->update();
    const QString title = resources().getText("mouse_name_text");
    setTitle(title);
    trayToolTip_.clear();
    lastBatteryShown_.reset(); // the time left in the new language
    updateDesktopStatus();
    if (batteryView_)
        batteryView_->setLanguage(languageId);
    comboLan_.select(itemOfLanguageId(languageId), ui::Notify::No);
    view_.refreshView();
    parts_.settings.setLanguage(languageId);
}

void CMainWnd::setAutostart(bool on)
{
    parts_.settings.setAutostart(on ? 1 : 0);
    checkStartup_.setChecked(on, ui::Notify::No);
}

void CMainWnd::setRestoreSettings(bool on)
{
    parts_.settings.setRestoreSettings(on);
    checkRestore_.setChecked(on, ui::Notify::No);
    if (SettingsReconciler* checks = runtime_ ? runtime_->settingsCheck() : nullptr)
        checks->setEnabled(on);
}

bool CMainWnd::handleCustomMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    using Handler = void (*)(CMainWnd&, std::uintptr_t, std::intptr_t);
    struct Route {
        unsigned message;
        Handler handle;
    };
    static constexpr Route kRoutes[] = {
        {UM_TRAY_NOTIFY, [](CMainWnd& w, std::uintptr_t, std::intptr_t lp) { w.onTrayNotify(lp); }},
        {UM_MENU_COMMAND, [](CMainWnd& w, std::uintptr_t wp, std::intptr_t) { w.onMenuCommand(wp); }},
        {UM_SHOW_MAIN_WINDOW, [](CMainWnd& w, std::uintptr_t, std::intptr_t) { w.showWindow(); }},
        {UM_DEVICE_TABS_UPDATE, [](CMainWnd& w, std::uintptr_t, std::intptr_t) { w.onDeviceTabsUpdate(); }},
        {UM_SHOW_DPI_POPUP, [](CMainWnd& w, std::uintptr_t wp, std::intptr_t lp) { w.showDpiPopup(wp, lp); }},
        {UM_SET_LANGUAGE, [](CMainWnd& w, std::uintptr_t wp, std::intptr_t) { w.applyLanguage(static_cast<int>(wp)); }},
        {UM_SET_AUTOSTART, [](CMainWnd& w, std::uintptr_t wp, std::intptr_t) { w.setAutostart(wp == 1); }},
        {UM_SET_FEEDBACK,
         [](CMainWnd& w, std::uintptr_t wp, std::intptr_t) { w.parts_.settings.setFeedback(static_cast<int>(wp)); }},
        {UM_SHOW_BATTERY_VIEW, [](CMainWnd& w, std::uintptr_t, std::intptr_t) { w.openBatteryView(); }},
        {UM_DEVMONITOR_EVENT,
         [](CMainWnd& w, std::uintptr_t wp, std::intptr_t lp) { w.onCableMonitor(UM_DEVMONITOR_EVENT, wp, lp); }},
        {UM_DEVMONITOR_STATE,
         [](CMainWnd& w, std::uintptr_t wp, std::intptr_t lp) { w.onCableMonitor(UM_DEVMONITOR_STATE, wp, lp); }},
        {UM_QUEUE_WORKER_JOB,
         [](CMainWnd& w, std::uintptr_t wp, std::intptr_t lp) {
             if (!w.shutDown_)
                 w.runtime_->requestJob(jobOfParam(wp), lp);
         }},
        // A connection came up: the mouse may have lost its settings while it was away.
        {UM_DEVICE_CONNECTED,
         [](CMainWnd& w, std::uintptr_t, std::intptr_t) {
             if (!w.shutDown_)
                 if (SettingsReconciler* checks = w.runtime_->settingsCheck())
                     checks->trigger();
         }},
    };
    for (const Route& route : kRoutes) {
        if (route.message == message) {
            route.handle(*this, wParam, lParam);
            return true;
        }
    }
    return false;
}

void CMainWnd::onTrayNotify(std::intptr_t mouseMessage)
{
    if (mouseMessage == ui::kTrayLeftButtonUp)
        bringToFront();
    else if (mouseMessage == ui::kTrayRightButtonUp)
        openTrayMenu();
}

void CMainWnd::onMenuCommand(std::uintptr_t record)
{
    const ui::MenuCommand* command = ui::menuCommandFrom(record);
    if (!command)
        return;
    const std::string name = command->name; // the record goes when the handler returns
    switch (menuCommandTarget(name)) {
    case MenuCommandTarget::ShowWindow: bringToFront(); break;
    case MenuCommandTarget::Exit: exitProgram(); break;
    case MenuCommandTarget::BatteryView: openBatteryView(); break;
    case MenuCommandTarget::Page: page_->onMenuCommand(name); break;
    case MenuCommandTarget::Ignored: break;
    }
}

void CMainWnd::onDeviceTabsUpdate()
{
    if (shutDown_)
        return;
    discovery_->onDeviceTabsUpdate();
    if (!runtime_->mode().anyConnected)
        updateAccessNotice();
}

void CMainWnd::onCableMonitor(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (const auto word = cableMonitorWord(message, wParam, lParam))
        if (DevicePageCore* core = pageCore_.load())
            core->cableMonitorWord(*word);
}

void CMainWnd::onTimer(unsigned id)
{
    const std::optional<TimerOwner> owner = timerOwner(id);
    if (!owner)
        return;
    switch (*owner) {
    case TimerOwner::DpiPopup: dpiPopup_.onTimer(id); break;
    case TimerOwner::Discovery:
        if (!shutDown_)
            discovery_->onTimer(id);
        break;
    case TimerOwner::PageState:
        if (DevicePageCore* core = pageCore_.load())
            core->handleTimer(id);
        break;
    case TimerOwner::PageWindow: page_->onTimer(id); break;
    case TimerOwner::SettingsCheck:
        if (SettingsReconciler* checks = shutDown_ ? nullptr : runtime_->settingsCheck())
            checks->onTimer(id);
        break;
    case TimerOwner::Window:
        killTimer(id);
        alerts_.setStarting(false);
        break;
    }
}

void CMainWnd::showDpiPopup(std::uintptr_t wParam, std::intptr_t lParam)
{
    // In the background the program shows no window of its own accord.
    if (background_)
        return;
    // The stage the mouse reported last, as the popup marks it with the mouse's own colour.
    std::optional<DpiPopupStage> stage;
    if (runtime_)
        stage = runtime_->profiles().withLock([](ProfileStore&, ProfileConfig& last) -> std::optional<DpiPopupStage> {
            const auto i = static_cast<std::size_t>(last.currentStage);
            if (i >= last.dpiColour.size())
                return std::nullopt;
            return DpiPopupStage{last.currentStage + 1, opaqueColour(last.dpiColour[i])};
        });
    if (const ui::UiStatus shown = dpiPopup_.show(wParam, lParam, stage); !shown)
        report(shown.error());
}

void CMainWnd::closeDpiPopup() { dpiPopup_.close(); }

} // namespace kestrova
