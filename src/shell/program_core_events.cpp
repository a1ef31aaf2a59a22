// The device side's reactions: the private messages and timers (those of the window, the tray
// and the popups go to the face), the language, autostart and restore settings.

#include "common/messages.h"
#include "common/overloaded.h"
#include "connection/device_discovery.h"
#include "page/device_page_core.h"
#include "page/device_runtime.h"
#include "shell/program_core.h"
#include "shell/program_face.h"
#include "ui/qt_text.h"
#include "ui/text_resources.h"

namespace kestrova {

void ProgramCore::applyLanguage(int languageId)
{
    // A language file that fails to load is only reported. The steps below still run, and the id
    // is stored as the user's choice all the same.
    const ui::UiStatus loaded = resources().loadLanguage(qt(languageFile(languageId)));
    if (!loaded)
        report(loaded.error());
    resources().reloadText();
    if (face_)
        face_->showLanguage(languageId);
    // Both remembered values must go before updateDesktopStatus() runs. With trayToolTip_ empty,
    // any non-empty tip counts as new and reaches the face. With no last battery, recordBattery()
    // rebuilds its text even when the mouse still shows the same level.
    trayToolTip_.clear();
    lastBatteryShown_.reset(); // the time left in the new language
    updateDesktopStatus();
    view_.refreshView();
    parts_.settings.setLanguage(languageId);
}

void ProgramCore::setAutostart(bool on)
{
    parts_.settings.setAutostart(on ? 1 : 0);
    if (face_)
        face_->showSettings(settings());
}

void ProgramCore::setRestoreSettings(bool on)
{
    parts_.settings.setRestoreSettings(on);
    if (face_)
        face_->showSettings(settings());
    // Before start() has built the runtime there are no checks to switch;
    // loadLanguageAndSettings() then sets them from the settings it loads.
    if (SettingsReconciler* checks = runtime_ ? runtime_->settingsCheck() : nullptr)
        checks->setEnabled(on);
}

void ProgramCore::handleMessage(const Message& message)
{
    const auto toFace = [this, &message] {
        if (face_)
            face_->handleFaceMessage(message);
    };
    // There is no catch-all, so a message kind that none of these lambdas accepts does not
    // compile.
    std::visit(Overloaded{
                   [&toFace](const message::TrayClicked&) { toFace(); },
                   [&toFace](const message::MenuChosen&) { toFace(); },
                   [&toFace](const message::ShowDpiPopup&) { toFace(); },
                   [&toFace](const message::ShowBatteryView&) { toFace(); },
                   [this](const message::ShowMainWindow&) { windowWanted(); },
                   [this](const message::DeviceTabsUpdate&) { onDeviceTabsUpdate(); },
                   [this](const message::SetLanguage& m) { applyLanguage(m.languageId); },
                   [this](const message::SetAutostart& m) { setAutostart(m.on); },
                   [this](const message::CableStatus& m) { onCableEvent(m); },
                   [this](const message::CablePlug& m) { onCableEvent(m); },
                   [this](const message::QueueWorkerJob& m) {
                       // shutdown() tears the runtime down but keeps the object, so the flag has
                       // to be tested, not the pointer. A job still queued by then is dropped.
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

void ProgramCore::onDeviceTabsUpdate()
{
    if (shutDown_)
        return;
    discovery_->onDeviceTabsUpdate();
    // The mode is read after discovery has handled the update; the access notice is refreshed only
    // while nothing is connected.
    if (!runtime_->mode().anyConnected)
        updateAccessNotice();
}

void ProgramCore::onCableEvent(const CableEvent& event)
{
    // shutdown() clears pageCore_ before it tears the runtime down, so an event delivered late
    // finds null here and is dropped.
    if (DevicePageCore* core = pageCore_.load())
        core->onCableEvent(event);
}

void ProgramCore::onTimer(TimerId id)
{
    switch (timerOwner(id)) {
    case TimerOwner::DpiPopup:
    case TimerOwner::PageWindow:
        if (face_)
            face_->onFaceTimer(id);
        break;
    case TimerOwner::Discovery:
        if (!shutDown_)
            discovery_->onTimer(id);
        break;
    case TimerOwner::PageState:
        if (DevicePageCore* core = pageCore_.load())
            core->handleTimer(id);
        break;
    case TimerOwner::SettingsCheck:
        // A null checks pointer covers both cases: the program has shut down, or this runtime has
        // no settings checks.
        if (SettingsReconciler* checks = shutDown_ ? nullptr : runtime_->settingsCheck())
            checks->onTimer(id);
        break;
    case TimerOwner::Runtime:
        // Killed on its first tick, so a timer of this group acts once. ReleaseWindow belongs to
        // the face; any other id here ends the starting phase that start() opened with
        // setStarting(true).
        killTimer(id);
        if (id != TimerId::ReleaseWindow)
            alerts_.setStarting(false);
        else if (face_)
            face_->onFaceTimer(id);
        break;
    }
}

} // namespace kestrova
