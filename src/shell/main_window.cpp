#include "shell/main_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

#include "install_layout.h"
#include "macros/hook_library.h"
#include "page/device_runtime.h"
#include "page/ms_5_page_window.h"
#include "shell/main_window_rules.h"
#include "shell/program_icon.h"
#include "shell/program_runtime.h"
#include "ui/menu_wnd.h"
#include "ui/qt_text.h"
#include "ui/resource_manager.h"
#include "ui/skin_properties.h"

namespace kestrova {

CMainWnd::CMainWnd(ProgramRuntime& program)
    : WindowImplBase(program.resources()),
      program_(program),
      page_(program.parts().page ? program.parts().page : &placeholderPage_)
{
}

CMainWnd::~CMainWnd()
{
    // The page's controls go with the window; nothing reaches them through the manager after.
    paintManager().removeVirtualWindow(kDevicePageVirtualWindow);
}

void CMainWnd::initWindow()
{
    buildPage();
    paintManager().addVirtualWindow(kDevicePageVirtualWindow, *page_);
    // The icon theme's lookup takes several milliseconds and is no part of the first frame: it
    // runs after the window's first paint.
    afterFirstPaint([this] {
        postTask([this] { setIcon(QIcon::fromTheme(QLatin1String(layout::kApplicationId), programIcon())); });
    });
    setTitle(resources().getText("mouse_name_text"));
    findControls();
    if (ownPage_)
        ownPage_->startPage();
    placeWindow();
}

void CMainWnd::buildPage()
{
    if (program_.parts().page)
        return;
    DeviceRuntime& runtime = *program_.runtime();
    ownPage_ = std::make_unique<CMS_5_Page>(*this, runtime.profiles(), runtime.mode(), program_.macros());
    page_ = ownPage_.get();
    const ProgramParts& parts = program_.parts();
    if (parts.keyboardLayout)
        ownPage_->setKeyboardLayout(*parts.keyboardLayout);
    // Without a global hook the dialogs capture keys in their own windows.
    if (parts.hook && !parts.hookSeesOnlyOwnWindows)
        ownPage_->setHookLibrary(parts.hook);
    // Its apply requests and timers are the runtime's, which hands the page's own timers back.
    ownPage_->setMessageTarget(program_);
    ownPage_->setProfileEvents(program_.profileEvents());
    ownPage_->setPartBuilt([this](const std::vector<std::string>& controls) { program_.showAgain(controls); });
    if (const ui::UiStatus bound = ownPage_->bindControls(); !bound)
        program_.report(bound.error());
}

void CMainWnd::placeWindow()
{
    QWidget* w = widget();
    const QRect area = ui::primaryWorkArea();
    const QSize least = w->minimumSizeHint();
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->availableGeometry();
        screens.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    const std::optional<LeftWindow>& stored = program_.parts().settings.windowPlacement();
    if (const std::optional<WindowPlacement> place =
            stored ? restoredPlace(stored->normal, screens, least.width(), least.height()) : std::nullopt) {
        w->setGeometry(place->x, place->y, place->width, place->height);
    } else {
        const QSize wide = w->property(ui::skin_property::kWideSize).toSize();
        const Extent size = mainWindowSize({w->width(), w->height()}, {wide.width(), wide.height()},
                                           {least.width(), least.height()}, {area.width(), area.height()});
        w->resize(size.width, size.height);
        centerWindow();
    }
    placed_ = w->geometry();
    if (stored && stored->maximized)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    showMaximizedState();
}

void CMainWnd::rememberPlacement()
{
    const QWidget* w = widget();
    if (!w)
        return;
    QRect normal = w->isMaximized() ? w->normalGeometry() : w->geometry();
    // Maximised before it was first shown, the window knows no size of its own to go back to.
    if (!normal.isValid())
        normal = placed_;
    if (normal.isValid())
        program_.parts().settings.setWindowPlacement(
            {{normal.x(), normal.y(), normal.width(), normal.height()}, w->isMaximized()});
}

// The button shows what a click does: maximise, or give the window its size back.
void CMainWnd::showMaximizedState()
{
    QWidget* button = maxBtn_.widget();
    if (!button)
        return;
    const char* key = isMaximized() ? "restore_size_text" : "maximize_text";
    maxBtn_.setText(isMaximized() ? QStringLiteral("❐") : QStringLiteral("□"));
    button->setProperty(ui::skin_property::kToolTipKey, key);
    button->setProperty(ui::skin_property::kAccessibleKey, key);
    maxBtn_.setToolTip(resources().getText(key));
    button->setAccessibleName(resources().getText(key));
}

void CMainWnd::findControls()
{
    ui::PaintManager& pm = paintManager();
    skinBtn_ = pm.find<ui::Button>("skin_btn");
    mainMenuBtn_ = pm.find<ui::Button>("main_menu_btn");
    aboutBtn_ = pm.find<ui::Button>("about_btn");
    minBtn_ = pm.find<ui::Button>("min_btn");
    maxBtn_ = pm.find<ui::Button>("max_btn");
    exitBtn_ = pm.find<ui::Button>("exit_btn");
    applyProgress_ = pm.find<ui::Progress>("apply_progress");
    deviceTabSwitch_ = pm.find<ui::TabLayout>("device_tab_switch");
    btnWebsite_ = pm.find<ui::Button>("btn_website");
    comboLan_ = pm.find<ui::Combo>("combo_lan");
    checkStartup_ = pm.find<ui::CheckBox>("check_startup");
    checkRestore_ = pm.find<ui::CheckBox>("check_restore");
    settingsVerifiedLabel_ = pm.find<ui::Label>("settings_verified");
    for (int n = 1; n <= kDeviceTabButtons; ++n)
        deviceTabs_[static_cast<std::size_t>(n - 1)] = pm.find<ui::Option>("option_device_" + std::to_string(n));
    noDeviceAccess_ = pm.findControl("no_device_access");
    noDeviceAccessDetails_ = pm.find<ui::Label>("no_device_access_details");
    noDeviceHint_ = pm.findControl("no_device_hint");

    const ProgramParts& parts = program_.parts();
    // A link to nowhere is worse than none: the button shows only when a web site is configured.
    btnWebsite_.setVisible(!websiteAddress(parts.settings.file().path(), parts.websiteAddress).empty());
    for (const char* name : {"title_bar_logo", "no_device_picture"})
        if (auto* label = qobject_cast<QLabel*>(pm.findControl(name).widget()))
            label->setPixmap(programPixmap(label->maximumWidth(), label->devicePixelRatioF()));
}

void CMainWnd::showSettings(const UserSettings& settings)
{
    comboLan_.select(itemOfLanguageId(settings.languageId), ui::Notify::No);
    // The box shows what start-up found, so that a click turns autostart the way the user sees.
    checkStartup_.setChecked(settings.autostart != 0, ui::Notify::No);
    checkRestore_.setChecked(settings.restoreSettings, ui::Notify::No);
}

void CMainWnd::showLanguage(int languageId, const QString& title)
{
    if (QWidget* w = widget())
        w->update();
    setTitle(title);
    comboLan_.select(itemOfLanguageId(languageId), ui::Notify::No);
}

void CMainWnd::showSettingsVerified(const QString& text) { settingsVerifiedLabel_.setText(text); }

// When the mouse is there but may not be opened, the no-device page says so, with the fix,
// instead of asking the user to plug it in.
void CMainWnd::showAccessProblems(const std::vector<std::string>& problems)
{
    QStringList lines;
    for (const std::string& problem : problems)
        lines.append(qt(problem));
    noDeviceAccessDetails_.setText(lines.join(u'\n'));
    // The label's accessible name is the heading's; a screen reader reads the fix itself from the
    // description.
    if (QWidget* details = noDeviceAccessDetails_.widget())
        details->setAccessibleDescription(lines.join(u'\n'));
    noDeviceAccess_.setVisible(!problems.empty());
    noDeviceHint_.setVisible(problems.empty());
}

void CMainWnd::showAppRulesButton() { paintManager().findControl("btn_app_rules").setVisible(true); }

MainWindowLayout CMainWnd::layout() const
{
    MainWindowLayout layout;
    layout.devicePage = deviceTabSwitch_.currentPage();
    for (const ui::Option& tab : deviceTabs_)
        if (tab.isSelected())
            layout.deviceTab = tab.widget()->objectName().toStdString();
    if (ownPage_)
        layout.page = ownPage_->layout();
    return layout;
}

void CMainWnd::restoreLayout(const MainWindowLayout& layout)
{
    if (!layout.deviceTab.empty())
        paintManager().find<ui::Option>(layout.deviceTab).select(ui::Notify::No);
    if (layout.devicePage >= 0)
        deviceTabSwitch_.selectPage(layout.devicePage);
    if (ownPage_)
        ownPage_->restoreLayout(layout.page);
}

bool CMainWnd::inUse() const
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return true;
    return ownPage_ && ownPage_->buttonMenu() && ownPage_->buttonMenu()->isOpen();
}

void CMainWnd::flushPendingApply()
{
    if (ownPage_)
        ownPage_->flushDeferredApply();
}

void CMainWnd::handleMessage(const Message& message) { program_.handleMessage(message); }

void CMainWnd::onTimer(TimerId id) { program_.onTimer(id); }

} // namespace kestrova
