#pragma once
// Keeps a small window of the program (the DPI popup) out of the task bar, the pager and the
// window switcher (Alt+Tab).

#include <QWidget>

namespace kestrova::ui {

// On X11, asks the window manager with the window states _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER, which window managers also leave out of Alt+Tab. Call it before the
// window is first shown: Qt keeps the states a program put on a window it has not mapped yet.
// Elsewhere there is no such request, and the tool window is what the platform makes of it.
void keepOutOfTaskbar(QWidget& window);

} // namespace kestrova::ui
