// The runtime's reactions: the private messages and timers, the tray icon and its menu, the
// window's going to the tray and coming back, the language and autostart settings, the DPI popup.

#include <QCursor>
#include <QMessageBox>

#include "common/messages.h"
#include "common/overloaded.h"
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
    setTimer(TimerId::ReleaseWindow, kReleaseHiddenWindowMs);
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
        resources(), [this](message::MenuChosen command) { post(std::move(command)); },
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

void ProgramRuntime::handleMessage(const Message& message)
{
    std::visit(Overloaded{
                   [this](const message::TrayClicked& m) { onTrayClick(m.click); },
                   [this](const message::MenuChosen& m) {
                       if (!shutDown_)
                           onMenuCommand(m.item);
                   },
                   [this](const message::ShowMainWindow&) { showWindow(); },
                   [this](const message::DeviceTabsUpdate&) { onDeviceTabsUpdate(); },
                   [this](const message::ShowDpiPopup& m) { showDpiPopup(m.dpiUnits); },
                   [this](const message::SetLanguage& m) { applyLanguage(m.languageId); },
                   [this](const message::SetAutostart& m) { setAutostart(m.on); },
                   [this](const message::ShowBatteryView&) { openBatteryView(); },
                   [this](const message::CableStatus& m) { onCableEvent(m); },
                   [this](const message::CablePlug& m) { onCableEvent(m); },
                   [this](const message::QueueWorkerJob& m) {
                       if (!shutDown_)
                           runtime_->requestJob(m.job);
                   },
                   // A connection came up: the mouse may have lost its settings while it was away.
                   [this](const message::DeviceConnected&) {
                       if (!shutDown_)
                           if (SettingsReconciler* checks = runtime_->settingsCheck())
                               checks->trigger();
                   },
               },
               message);
}

void ProgramRuntime::onTrayClick(TrayClick click)
{
    if (click == TrayClick::Left)
        showWindow();
    else if (click == TrayClick::Right)
        openTrayMenu();
}

void ProgramRuntime::onMenuCommand(const std::string& name)
{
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

void ProgramRuntime::onCableEvent(const CableEvent& event)
{
    if (DevicePageCore* core = pageCore_.load())
        core->onCableEvent(event);
}

void ProgramRuntime::onTimer(TimerId id)
{
    switch (timerOwner(id)) {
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
        if (id == TimerId::ReleaseWindow)
            releaseHiddenWindow();
        else
            alerts_.setStarting(false);
        break;
    }
}

void ProgramRuntime::showDpiPopup(int dpiUnits)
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
    if (const ui::UiStatus shown = dpiPopup_.show(dpiUnits, stage); !shown)
        report(shown.error());
}

void ProgramRuntime::closeDpiPopup() { dpiPopup_.close(); }

} // namespace kestrova
