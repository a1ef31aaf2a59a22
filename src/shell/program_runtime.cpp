#include "shell/program_runtime.h"

#include <QApplication>
#include <QIcon>
#include <QPixmapCache>

#include <utility>

#include "install_layout.h"
#include "macros/hook_library.h"
#include "page/ms_5_page_window.h"
#include "platform/memory_release.h"
#include "profiles/message_box_text.h"
#include "shell/battery_window.h"
#include "shell/main_window.h"
#include "shell/program_icon.h"
#include "ui/menu_wnd.h"
#include "ui/msg_window.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"

namespace kestrova {

ProgramRuntime::ProgramRuntime(ui::ResourceManager& resources, ProgramParts parts)
    : ProgramCore(resources, std::move(parts), this), resources_(resources), dpiPopup_(resources, *this)
{
}

// The face goes with this object: the device side is shut down while it is still here.
ProgramRuntime::~ProgramRuntime() { shutdown(); }

ui::UiStatus ProgramRuntime::start(bool withWindow)
{
    ProgramCore::start();
    createTrayIcon();
    if (!withWindow)
        return {};
    return buildWindow();
}

void ProgramRuntime::readyWindows()
{
    if (const std::function<void()> ready = std::exchange(beforeFirstWindow_, nullptr))
        ready();
}

ui::UiStatus ProgramRuntime::buildWindow()
{
    readyWindows();
    auto window = std::make_unique<CMainWnd>(*this);
    if (ui::UiStatus created = window->create(nullptr, ui::WindowStyle::Main); !created)
        return created;
    window_ = std::move(window);
    // The page shows the record; then the connections, the battery and the rings as the
    // runtime last showed them, in the order it did.
    windowControls_.emplace(window_->paintManager(), window_->page());
    pageView().replay();
    window_->showSettings(settings());
    window_->showSettingsVerified(settingsVerifiedText());
    updateAccessNotice();
    if (appSwitching())
        window_->showAppRulesButton();
    return {};
}

CMainWnd* ProgramRuntime::ensureWindow()
{
    if (window_ || isShutDown())
        return window_.get();
    if (const ui::UiStatus built = buildWindow(); !built) {
        report(built.error());
        return nullptr;
    }
    return window_.get();
}

void ProgramRuntime::showWindow()
{
    killTimer(TimerId::ReleaseWindow);
    const bool built = !window_;
    CMainWnd* window = ensureWindow();
    if (!window)
        return;
    window->bringToFront();
    // Once shown, the columns have the sizes they are scrolled in.
    if (built && layout_)
        window->restoreLayout(*layout_);
}

void ProgramRuntime::releaseHiddenWindow()
{
    if (window_) {
        if (window_->isVisible() || window_->isMinimized())
            return;
        // Not while the user is at work in it; the next try comes after the same wait.
        if (window_->inUse()) {
            setTimer(TimerId::ReleaseWindow, kReleaseHiddenWindowMs);
            return;
        }
        window_->flushPendingApply();
        layout_ = window_->layout();
        windowControls_.reset();
        window_.reset();
    }
    // The Battery view and the tray menu, closed, go with it; each is built again when next
    // asked for, the view where it stood and showing the same range.
    if (batteryView_ && !batteryView_->isVisible()) {
        batteryViewLeft_ = BatteryViewPlace{batteryView_->range(), batteryView_->widget()->geometry()};
        batteryView_.reset();
    }
    if (trayMenu_ && !trayMenu_->isOpen())
        trayMenu_.reset();
    // The skin's images stay in Qt's pixmap cache after the widgets that showed them; the
    // window built again reads them anew. Then the memory goes back to the system rather than
    // waiting in the allocator's pools, and so do the pages of the libraries and fonts that only
    // the window ran through: the tray keeps what it touches again.
    QPixmapCache::clear();
    releaseUnusedMemory();
}

void ProgramRuntime::createTrayIcon()
{
    const QString title = resources().getText("mouse_name_text");
    tray_ = std::make_unique<ui::TrayIcon>(*this);
    postTask([this, title] { showTrayIcon(title); });
}

bool ProgramRuntime::trayIconShown() const { return tray_ && tray_->isCreated(); }

void ProgramRuntime::showTrayIcon(const QString& title)
{
    if (!tray_ || isShutDown() || tray_->isCreated())
        return;
    // A window on its way to the screen comes first: the icon, its theme lookup and its
    // registration with the panel wait for the window's first paint.
    if (window_ && window_->isVisible() && !window_->isPainted()) {
        window_->afterFirstPaint([this, title] { postTask([this, title] { showTrayIcon(title); }); });
        return;
    }
    // The installed symbolic icon suits the panel's colours; the drawn icon stands in without it.
    tray_->create(QIcon::fromTheme(QLatin1String(layout::kApplicationId) + QStringLiteral("-symbolic"), programIcon()),
                  trayToolTip().isEmpty() ? title : trayToolTip());
}

bool ProgramRuntime::hasTray() const
{
    return tray_ && (parts().trayAvailable ? parts().trayAvailable() : ui::TrayIcon::isAvailable());
}

CMS_5_Page* ProgramRuntime::devicePage() { return window_ ? window_->devicePage() : nullptr; }

PageControls* ProgramRuntime::pageControls() { return windowControls_ ? &*windowControls_ : nullptr; }

void ProgramRuntime::showToolTip(const QString& toolTip)
{
    if (tray_)
        tray_->setToolTip(toolTip);
}

void ProgramRuntime::showSettingsVerified(const QString& line)
{
    if (window_)
        window_->showSettingsVerified(line);
}

void ProgramRuntime::showSettings(const UserSettings& settings)
{
    if (window_)
        window_->showSettings(settings);
}

void ProgramRuntime::showLanguage(int languageId)
{
    if (window_)
        window_->showLanguage(languageId, resources().getText("mouse_name_text"));
    if (batteryView_)
        batteryView_->setLanguage(languageId);
}

void ProgramRuntime::showAccessProblems(const std::vector<std::string>& problems)
{
    if (window_)
        window_->showAccessProblems(problems);
}

void ProgramRuntime::batteryRecorded()
{
    if (batteryView_ && batteryView_->isVisible())
        batteryView_->refresh();
}

bool ProgramRuntime::showOperation(const ProfileOperationResult& result)
{
    CMS_5_Page* page = devicePage();
    if (!page)
        return false;
    page->showOperation(result);
    return true;
}

bool ProgramRuntime::tellSaveFailure()
{
    if (!window_)
        return false;
    CMsgWnd::ask(*window_, kWarningTitleKey, kSaveFailTextKey);
    return true;
}

bool ProgramRuntime::inUse() const
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() || QApplication::activeWindow();
}

bool ProgramRuntime::dialogOpen() const { return QApplication::activeModalWidget() != nullptr; }

void ProgramRuntime::closeForExit()
{
    closeDpiPopup();
    if (trayMenu_)
        trayMenu_->close();
    if (window_) {
        window_->rememberPlacement();
        window_->hide();
    }
}

void ProgramRuntime::tearDown()
{
    if (window_)
        window_->rememberPlacement();
    closeDpiPopup();
    // No key or button is reported to a window that is going away.
    if (parts().hook) {
        parts().hook->removeMouseHook();
        parts().hook->removeHook();
    }
    trayMenu_.reset();
    batteryView_.reset();
    killTimer(TimerId::ReleaseWindow);
    windowControls_.reset();
    window_.reset();
}

void ProgramRuntime::removeTray()
{
    if (tray_)
        tray_->remove();
}

} // namespace kestrova
