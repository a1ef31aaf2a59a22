#pragma once
// What the running program shows on the desktop beside its device side: the window, the tray
// icon and its menu, the DPI popup and the Battery view. The windowed program fills it in; the
// program in the background has none, and its runtime links no widget code.

#include <QString>

#include <string>
#include <vector>

#include "common/messages.h"
#include "shell/shell_settings.h"

namespace kestrova {

class PageControls;
struct ProfileOperationResult;

class ProgramFace {
public:
    virtual ~ProgramFace() = default;

    // The window is wanted: from the tray, a second start, the session service.
    virtual void showWindow() = 0;
    // The face's own messages (the tray's clicks, its menu's commands, the DPI popup, the
    // Battery view) and timers (the popup's, the window page's, the window's release).
    virtual void handleFaceMessage(const Message& message) = 0;
    virtual void onFaceTimer(TimerId id) = 0;
    // The window's controls the runtime shows the device on; null while there is no window.
    virtual PageControls* pageControls() = 0;

    // What the desktop shows of the program changed (UI thread).
    virtual void showToolTip(const QString& toolTip) = 0;
    virtual void showSettingsVerified(const QString& line) = 0;
    virtual void showSettings(const UserSettings& settings) = 0;
    virtual void showLanguage(int languageId) = 0;
    virtual void showAccessProblems(const std::vector<std::string>& problems) = 0;
    // A battery status was recorded in the history.
    virtual void batteryRecorded() = 0;
    // A profile operation from outside the page; false when no page is there to show it.
    virtual bool showOperation(const ProfileOperationResult& result) = 0;
    // Tells the user over the window that the profiles could not be saved; false without one.
    virtual bool tellSaveFailure() = 0;

    // The user is at work in the program: a dialog, a menu or the window has the focus.
    virtual bool inUse() const = 0;
    // A dialog of the window is open.
    virtual bool dialogOpen() const = 0;

    // "exit": the popups and menus close and the window goes.
    virtual void closeForExit() = 0;
    // The windows and menus go before the device side does; the tray icon after it.
    virtual void tearDown() = 0;
    virtual void removeTray() = 0;

protected:
    ProgramFace() = default;
    ProgramFace(const ProgramFace&) = default;
    ProgramFace& operator=(const ProgramFace&) = default;
};

} // namespace kestrova
