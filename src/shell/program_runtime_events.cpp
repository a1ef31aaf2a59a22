// The runtime's reactions: the private messages and timers, the tray icon and its menu, the
// window's going to the tray and coming back, the language and autostart settings, the DPI popup.

#include <QCursor>
#include <QMessageBox>

#include "common/messages.h"
#include "connection/device_discovery.h"
#include "page/device_page_core.h"
#include "page/device_runtime.h"
#include "page/dpi_popup_text.h"
#include "shell/battery_window.h"
#include "shell/desktop_notifier.h"
#include "shell/main_window.h"
#include "shell/program_runtime.h"
#include "shell/main_window_rules.h"
#include "ui/menu_wnd.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"
#include "ui/qt_text.h"

namespace kestrova {

// Without a tray the window could not be brought back from there, so it is minimised instead.
void ProgramRuntime::hideToTray()
{
    if (!window_)
        return;
    if (!hasTray()) {
        window_->minimize();
        return;
    }
    window_->rememberPlacement();
    window_->hide();
    // Hidden for a while, the window is let go and built again when it is asked for.
    setTimer(TIMER_RELEASE_WINDOW, kReleaseHiddenWindowMs);
    // Once a run: a window that vanishes reads as a program that ended, unless it says so.
    if (trayNoticeShown_ || !parts_.notifier || !settings().notifications)
        return;
    trayNoticeShown_ = true;
    parts_.notifier->show(resources().getText("tray_notice_title_text"), resources().getText("tray_notice_text"), false);
}

void ProgramRuntime::startInTray()
{
    // With a tray the window is built only when the user asks for it.
    if (hasTray())
        return;
    if (CMainWnd* window = ensureWindow())
        window->minimize();
}

void ProgramRuntime::openTrayMenu()
{
    // A fresh menu at the pointer each time, even when one is open.
    trayMenu_.reset();
    readyWindows();
    trayMenu_ = std::make_unique<ui::MenuWnd>(
        resources(), [this](ui::MenuCommand command) { postMenuCommand(std::move(command)); },
        [this]() -> QWidget* { return window_ ? window_->widget() : nullptr; });
    if (const ui::UiStatus loaded = trayMenu_->load(QStringLiteral("traymenu.xml")); !loaded) {
        report(loaded.error());
        trayMenu_.reset();
        // The window is the user's way back to the program then.
        showWindow();
        QMessageBox::warning(window_ ? window_->widget() : nullptr, QStringLiteral("Kestrova"), loaded.error());
        return;
    }
    trayMenu_->popup(QCursor::pos() - QPoint(0, kTrayMenuLift));
}

void ProgramRuntime::applyLanguage(int languageId)
{
    const ui::UiStatus loaded = resources().loadLanguage(qt(languageFile(languageId)));
    if (!loaded)
        report(loaded.error());
    resources().reloadText();
    if (window_)
        window_->showLanguage(languageId, resources().getText("mouse_name_text"));
    trayToolTip_.clear();
    lastBatteryShown_.reset(); // the time left in the new language
    updateDesktopStatus();
    if (batteryView_)
        batteryView_->setLanguage(languageId);
    view_.refreshView();
    parts_.settings.setLanguage(languageId);
}

void ProgramRuntime::setAutostart(bool on)
{
    parts_.settings.setAutostart(on ? 1 : 0);
    if (window_)
        window_->showSettings(settings());
}

void ProgramRuntime::setRestoreSettings(bool on)
{
    parts_.settings.setRestoreSettings(on);
    if (window_)
        window_->showSettings(settings());
    if (SettingsReconciler* checks = runtime_ ? runtime_->settingsCheck() : nullptr)
        checks->setEnabled(on);
}

bool ProgramRuntime::handleCustomMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    using Handler = void (*)(ProgramRuntime&, std::uintptr_t, std::intptr_t);
    struct Route {
        unsigned message;
        Handler handle;
    };
    static constexpr Route kRoutes[] = {
        {UM_TRAY_NOTIFY, [](ProgramRuntime& w, std::uintptr_t, std::intptr_t lp) { w.onTrayNotify(lp); }},
        {UM_MENU_COMMAND, [](ProgramRuntime& w, std::uintptr_t wp, std::intptr_t) { w.onMenuCommand(wp); }},
        {UM_SHOW_MAIN_WINDOW, [](ProgramRuntime& w, std::uintptr_t, std::intptr_t) { w.showWindow(); }},
        {UM_DEVICE_TABS_UPDATE, [](ProgramRuntime& w, std::uintptr_t, std::intptr_t) { w.onDeviceTabsUpdate(); }},
        {UM_SHOW_DPI_POPUP, [](ProgramRuntime& w, std::uintptr_t wp, std::intptr_t lp) { w.showDpiPopup(wp, lp); }},
        {UM_SET_LANGUAGE, [](ProgramRuntime& w, std::uintptr_t wp, std::intptr_t) { w.applyLanguage(static_cast<int>(wp)); }},
        {UM_SET_AUTOSTART, [](ProgramRuntime& w, std::uintptr_t wp, std::intptr_t) { w.setAutostart(wp == 1); }},
        {UM_SET_FEEDBACK,
         [](ProgramRuntime& w, std::uintptr_t wp, std::intptr_t) { w.parts_.settings.setFeedback(static_cast<int>(wp)); }},
        {UM_SHOW_BATTERY_VIEW, [](ProgramRuntime& w, std::uintptr_t, std::intptr_t) { w.openBatteryView(); }},
        {UM_DEVMONITOR_EVENT,
         [](ProgramRuntime& w, std::uintptr_t wp, std::intptr_t lp) { w.onCableMonitor(UM_DEVMONITOR_EVENT, wp, lp); }},
        {UM_DEVMONITOR_STATE,
         [](ProgramRuntime& w, std::uintptr_t wp, std::intptr_t lp) { w.onCableMonitor(UM_DEVMONITOR_STATE, wp, lp); }},
        {UM_QUEUE_WORKER_JOB,
         [](ProgramRuntime& w, std::uintptr_t wp, std::intptr_t lp) {
             if (!w.shutDown_)
                 w.runtime_->requestJob(jobOfParam(wp), lp);
         }},
        // A connection came up: the mouse may have lost its settings while it was away.
        {UM_DEVICE_CONNECTED,
         [](ProgramRuntime& w, std::uintptr_t, std::intptr_t) {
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

void ProgramRuntime::onTrayNotify(std::intptr_t mouseMessage)
{
    if (mouseMessage == ui::kTrayLeftButtonUp)
        showWindow();
    else if (mouseMessage == ui::kTrayRightButtonUp)
        openTrayMenu();
}

void ProgramRuntime::onMenuCommand(std::uintptr_t record)
{
    const ui::MenuCommand* command = ui::menuCommandFrom(record);
    if (!command)
        return;
    const std::string name = command->name; // the record goes when the handler returns
    switch (menuCommandTarget(name)) {
    case MenuCommandTarget::ShowWindow: showWindow(); break;
    case MenuCommandTarget::Exit: exitProgram(); break;
    case MenuCommandTarget::BatteryView: openBatteryView(); break;
    case MenuCommandTarget::Page:
        if (window_)
            window_->page().onMenuCommand(name);
        break;
    case MenuCommandTarget::Ignored: break;
    }
}

void ProgramRuntime::onDeviceTabsUpdate()
{
    if (shutDown_)
        return;
    discovery_->onDeviceTabsUpdate();
    if (!runtime_->mode().anyConnected)
        updateAccessNotice();
}

void ProgramRuntime::onCableMonitor(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (const auto word = cableMonitorWord(message, wParam, lParam))
        if (DevicePageCore* core = pageCore_.load())
            core->cableMonitorWord(*word);
}

void ProgramRuntime::onTimer(unsigned id)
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
    case TimerOwner::PageWindow:
        if (window_)
            window_->page().onTimer(id);
        break;
    case TimerOwner::SettingsCheck:
        if (SettingsReconciler* checks = shutDown_ ? nullptr : runtime_->settingsCheck())
            checks->onTimer(id);
        break;
    case TimerOwner::Runtime:
        killTimer(id);
        if (id == TIMER_RELEASE_WINDOW)
            releaseHiddenWindow();
        else
            alerts_.setStarting(false);
        break;
    }
}

void ProgramRuntime::showDpiPopup(std::uintptr_t wParam, std::intptr_t lParam)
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
    readyWindows();
    if (const ui::UiStatus shown = dpiPopup_.show(wParam, lParam, stage); !shown)
        report(shown.error());
}

void ProgramRuntime::closeDpiPopup() { dpiPopup_.close(); }

} // namespace kestrova
