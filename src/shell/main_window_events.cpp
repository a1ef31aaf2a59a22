// The main window's reactions to its own controls: the title-bar buttons, the device tabs, the
// language and autostart controls, the About and rules windows.

#include <QMessageBox>

#include "shell/about_window.h"
#include "shell/app_rules_window.h"
#include "shell/main_window.h"
#include "shell/main_window_rules.h"
#include "shell/program_runtime.h"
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
    if (n.kind == ControlEvent::SelectChanged) {
        if (const int tab = deviceTabNumber(n.sender))
            deviceTabSwitch_.selectPage(tab);
        return;
    }
    if (const std::optional<MainWindowEvent> event = mainWindowEvent(n.kind, n.sender))
        carryOut(*event, n);
}

void CMainWnd::carryOut(MainWindowEvent event, const ui::Notification& n)
{
    const ProgramParts& parts = program_.parts();
    switch (event) {
    case MainWindowEvent::HideToTray: program_.hideToTray(); break;
    case MainWindowEvent::Minimize: minimize(); break;
    case MainWindowEvent::ToggleMaximized: toggleMaximized(); break;
    case MainWindowEvent::OpenWebsite:
        if (parts.openUrl)
            parts.openUrl(qt(websiteAddress(parts.settings.file().path(), parts.websiteAddress)));
        break;
    case MainWindowEvent::OpenAbout: openAbout(); break;
    case MainWindowEvent::OpenAppRules: openAppRules(); break;
    case MainWindowEvent::ChooseLanguage: program_.applyLanguage(languageIdOfItem(n.item().index)); break;
    case MainWindowEvent::SetAutostart: program_.setAutostart(n.on()); break;
    case MainWindowEvent::SetRestoreSettings: program_.setRestoreSettings(n.on()); break;
    }
}

// The window manager's close does what the window's own close button does.
bool CMainWnd::onCloseRequest()
{
    program_.hideToTray();
    return false;
}

void CMainWnd::openAbout()
{
    const UserSettings& s = program_.settings();
    // Its choices are messages to the runtime, which keeps the settings.
    CAboutWnd about(resources(), program_, AboutSettings{s.languageId, s.autostart}, KESTROVA_VERSION);
    if (const ui::UiStatus created = about.create(this, ui::WindowStyle::Dialog); !created) {
        program_.report(created.error());
        QMessageBox::warning(widget(), QStringLiteral("Kestrova"), created.error());
        return;
    }
    about.centerWindow();
    about.showModal();
}

void CMainWnd::openAppRules()
{
    AppSwitching* switching = program_.appSwitching();
    if (!switching)
        return;
    CAppRulesWnd rules(resources(), *switching);
    if (const ui::UiStatus created = rules.create(this, ui::WindowStyle::Dialog); !created) {
        program_.report(created.error());
        return;
    }
    rules.centerWindow();
    rules.showModal();
}

} // namespace kestrova
