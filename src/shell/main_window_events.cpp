// The main window's reactions: notifications of its own controls, its private messages and
// timers, the tray icon and its menu, the language and autostart settings, the DPI popup.

#include <QCursor>
#include <QMessageBox>
#include <QWidget>

#include "common/messages.h"
#include "common/overloaded.h"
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

void CMainWnd::handleMessage(const Message& message)
{
    std::visit(Overloaded{
                   [this](const message::TrayClicked& m) { onTrayClick(m.click); },
                   [this](const message::MenuChosen& m) { onMenuCommand(m.item); },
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
                   [this](const message::DeviceConnected&) {
                       if (!shutDown_)
                           if (SettingsReconciler* checks = runtime_->settingsCheck())
                               checks->trigger();
                   },
               },
               message);
}

void CMainWnd::onTrayClick(TrayClick click)
{
    if (click == TrayClick::Left)
        bringToFront();
    else if (click == TrayClick::Right)
        openTrayMenu();
}

void CMainWnd::onMenuCommand(const std::string& name)
{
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

void CMainWnd::onCableEvent(const CableEvent& event)
{
    if (DevicePageCore* core = pageCore_.load())
        core->onCableEvent(event);
}

void CMainWnd::onTimer(TimerId id)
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

void CMainWnd::showDpiPopup(int dpiUnits)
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
    if (const ui::UiStatus shown = dpiPopup_.show(dpiUnits, stage); !shown)
        report(shown.error());
}

void CMainWnd::closeDpiPopup() { dpiPopup_.close(); }

} // namespace kestrova
