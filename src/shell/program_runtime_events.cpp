// The windowed program's reactions: the tray icon and its menu, the window's going to the tray
// and coming back, the DPI popup, the Battery view, and the timers of the popup and the page.

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>

#include "common/messages.h"
#include "common/overloaded.h"
#include "page/device_runtime.h"
#include "page/dpi_popup_text.h"
#include "page/ms_5_page_window.h"
#include "shell/battery_clocks.h"
#include "shell/battery_window.h"
#include "shell/desktop_notifier.h"
#include "shell/main_window.h"
#include "shell/main_window_rules.h"
#include "shell/program_runtime.h"
#include "ui/menu_wnd.h"
#include "ui/resource_manager.h"
#include "ui/tray_icon.h"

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
    if (trayNoticeShown_ || !parts().notifier || !settings().notifications)
        return;
    trayNoticeShown_ = true;
    parts().notifier->show(resources().getText("tray_notice_title_text"), resources().getText("tray_notice_text"), false);
}

void ProgramRuntime::startInTray()
{
    // With a tray the window is built only when the user asks for it. What the start ran
    // through goes back after the same wait as a window closed to the tray.
    if (hasTray()) {
        setTimer(TimerId::ReleaseWindow, kReleaseHiddenWindowMs);
        return;
    }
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

void ProgramRuntime::handleFaceMessage(const Message& message)
{
    if (const auto* click = std::get_if<message::TrayClicked>(&message))
        onTrayClick(click->click);
    else if (const auto* chosen = std::get_if<message::MenuChosen>(&message); chosen && !isShutDown())
        onMenuCommand(chosen->item);
    else if (const auto* dpi = std::get_if<message::ShowDpiPopup>(&message))
        showDpiPopup(dpi->dpiUnits);
    else if (std::holds_alternative<message::ShowBatteryView>(message))
        openBatteryView();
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

void ProgramRuntime::onFaceTimer(TimerId id)
{
    if (id == TimerId::ReleaseWindow)
        releaseHiddenWindow();
    else if (timerOwner(id) == TimerOwner::DpiPopup)
        dpiPopup_.onTimer(id);
    else if (window_)
        window_->page().onTimer(id);
}

void ProgramRuntime::showDpiPopup(int dpiUnits)
{
    // The stage the mouse reported last, as the popup marks it with the mouse's own colour.
    std::optional<DpiPopupStage> stage;
    if (DeviceRuntime* device = runtime())
        stage = device->profiles().withLock([](ProfileStore&, ProfileConfig& last) -> std::optional<DpiPopupStage> {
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

void ProgramRuntime::openBatteryView()
{
    if (!parts().batteryHistory || isShutDown())
        return;
    if (!batteryView_) {
        readyWindows();
        auto view = std::make_unique<CBatteryWnd>(resources(), *parts().batteryHistory,
                                                  [] { return readBatteryClocks().wall; });
        if (const ui::UiStatus created = view->create(nullptr, ui::WindowStyle::Dialog); !created) {
            report(created.error());
            return;
        }
        // Where it stood before it was let go, unless that screen has gone since.
        if (batteryViewLeft_ && QGuiApplication::screenAt(batteryViewLeft_->geometry.center())) {
            view->widget()->setGeometry(batteryViewLeft_->geometry);
            view->selectRange(batteryViewLeft_->range);
        } else {
            view->centerWindow();
        }
        batteryView_ = std::move(view);
    }
    batteryView_->setLanguage(settings().languageId);
    batteryView_->refresh();
    batteryView_->show();
    batteryView_->bringToFront();
}

} // namespace kestrova
