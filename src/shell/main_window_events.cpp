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
#include "shell/main_window.h"
#include "shell/main_window_rules.h"
#include "ui/menu_wnd.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"

namespace kestrova {

namespace {

// Messages that the window accepts and does nothing with.
constexpr unsigned kAcceptedMessages[] = {UM_HOOK_EVENT, 1292, 1617, 1618, 1623, UM_DEVICE_CONNECTED, 5121};
constexpr unsigned kFirstPageTimer = TIMER_CABLE_ARRIVAL;
constexpr unsigned kLastPageTimer = TIMER_BLE_SUBSCRIBE;
constexpr std::string_view kDeviceTabPrefix = "option_device_";

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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
    }
}

void CMainWnd::onClick(const std::string& sender)
{
    if (sender == "exit_btn") {
        hideToTray();
    } else if (sender == "min_btn") {
        minimize();
    } else if (sender == "btn_website") {
        if (parts_.openUrl)
            parts_.openUrl(qt(websiteAddress(parts_.settings.file().path(), parts_.websiteAddress)));
    } else if (sender == "about_btn") {
        openAbout();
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
    if (hasTray())
        hide();
    else
        minimize();
}

void CMainWnd::openAbout()
{
    const UserSettings& s = parts_.settings.current();
    CAboutWnd about(resources(), *this, AboutSettings{s.languageId, s.autostart, s.feedback}, KESTROVA_VERSION);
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
    const ui::UiStatus loaded = resources().loadLanguage(qt(mainWindowLanguageFile(languageId)));
    if (!loaded)
        report(loaded.error());
    resources().reloadText();
    if (QWidget* w = widget())
        w->update();
    const QString title = resources().getText("mouse_name_text");
    setTitle(title);
    trayToolTip_.clear();
    updateDesktopStatus();
    comboLan_.select(itemOfLanguageId(languageId), ui::Notify::No);
    view_.refreshView();
    parts_.settings.setLanguage(languageId);
}

void CMainWnd::setAutostart(bool on)
{
    parts_.settings.setAutostart(on ? 1 : 0);
    checkStartup_.setChecked(on, ui::Notify::No);
}

bool CMainWnd::handleCustomMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (auto word = cableMonitorWord(message, wParam, lParam)) {
        if (DevicePageCore* core = pageCore_.load())
            core->cableMonitorWord(*word);
        return true;
    }
    switch (message) {
    case UM_TRAY_NOTIFY:
        if (lParam == ui::kTrayLeftButtonUp)
            bringToFront();
        else if (lParam == ui::kTrayRightButtonUp)
            openTrayMenu();
        return true;
    case UM_MENU_COMMAND:
        if (const ui::MenuCommand* command = ui::menuCommandFrom(wParam)) {
            const std::string name = command->name; // the record goes when the handler returns
            switch (menuCommandTarget(name)) {
            case MenuCommandTarget::ShowWindow: bringToFront(); break;
            case MenuCommandTarget::Exit: exitProgram(); break;
            case MenuCommandTarget::Page: page_->onMenuCommand(name); break;
            case MenuCommandTarget::Ignored: break;
            }
        }
        return true;
    case UM_SHOW_MAIN_WINDOW: bringToFront(); return true;
    case UM_DEVICE_TABS_UPDATE:
        if (!shutDown_) {
            discovery_->onDeviceTabsUpdate();
            if (!runtime_->mode().anyConnected)
                updateAccessNotice();
        }
        return true;
    case UM_SHOW_DPI_POPUP: showDpiPopup(wParam, lParam); return true;
    case UM_SET_LANGUAGE: applyLanguage(static_cast<int>(wParam)); return true;
    case UM_SET_AUTOSTART: setAutostart(wParam == 1); return true;
    case UM_SET_FEEDBACK: parts_.settings.setFeedback(static_cast<int>(wParam)); return true;
    case UM_QUEUE_WORKER_JOB:
        if (!shutDown_)
            runtime_->requestJob(wParam, lParam);
        return true;
    default: break;
    }
    for (const unsigned accepted : kAcceptedMessages)
        if (message == accepted)
            return true;
    return false;
}

void CMainWnd::onTimer(unsigned id)
{
    if (dpiPopup_.onTimer(id))
        return;
    if (id == TIMER_RESCAN_24G || id == TIMER_RESCAN_4K) {
        if (!shutDown_)
            discovery_->onTimer(id);
    } else if (id >= kFirstPageTimer && id <= kLastPageTimer) {
        if (DevicePageCore* core = pageCore_.load(); !core || !core->handleTimer(id))
            page_->onTimer(id);
    }
    // Any other id is not ours: it keeps running, as the library would leave it.
}

void CMainWnd::showDpiPopup(std::uintptr_t wParam, std::intptr_t lParam)
{
    if (const ui::UiStatus shown = dpiPopup_.show(wParam, lParam); !shown)
        report(shown.error());
}

void CMainWnd::closeDpiPopup() { dpiPopup_.close(); }

} // namespace kestrova
