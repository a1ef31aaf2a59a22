#pragma once
// Private window messages and timer ids shared by the page, the worker, the connection code and
// the main window. Every number the program posts, accepts or sets has its name here; the main
// window routes each of them through a table, so an id without a route is not taken.

#include <cstdint>

namespace kestrova {

// Messages posted to the main window (or, for UM_WORKER_JOB, to the worker's queue).
inline constexpr unsigned UM_TRAY_NOTIFY = 1025;
inline constexpr unsigned UM_MENU_COMMAND = 1027;
inline constexpr unsigned UM_HOOK_EVENT = 1034;
inline constexpr unsigned UM_SHOW_MAIN_WINDOW = 1281;
inline constexpr unsigned UM_DEVICE_TABS_UPDATE = 1290;
inline constexpr unsigned UM_SHOW_DPI_POPUP = 1291;
inline constexpr unsigned UM_SET_LANGUAGE = 1293;
inline constexpr unsigned UM_SET_AUTOSTART = 1294;
inline constexpr unsigned UM_SET_FEEDBACK = 1295;
// The page's battery box asks the main window for the Battery view.
inline constexpr unsigned UM_SHOW_BATTERY_VIEW = 1296;
inline constexpr unsigned UM_WORKER_JOB = 1616;
// The cable module's monitor: a status word, and the plug state.
inline constexpr unsigned UM_DEVMONITOR_EVENT = 1619;
inline constexpr unsigned UM_DEVMONITOR_STATE = 1620;
inline constexpr unsigned UM_QUEUE_WORKER_JOB = 1621;
inline constexpr unsigned UM_DEVICE_CONNECTED = 1622;
inline constexpr unsigned WM_QUIT = 0x0012;

// The jobs of the page's worker. UM_QUEUE_WORKER_JOB and UM_WORKER_JOB carry one in wParam:
// 0 asks for an apply, 2 in the low byte for a settings check (the byte above says how; see
// checkParam in protocol/worker.h), any other value for a read-back.
enum class WorkerJob { Apply, ReadBack, CheckSettings };

constexpr std::uintptr_t jobParam(WorkerJob job)
{
    switch (job) {
    case WorkerJob::Apply: return 0;
    case WorkerJob::ReadBack: return 1;
    case WorkerJob::CheckSettings: return 2;
    }
    return 1;
}
constexpr WorkerJob jobOfParam(std::uintptr_t wParam)
{
    if (wParam == 0)
        return WorkerJob::Apply;
    return (wParam & 0xFF) == 2 ? WorkerJob::CheckSettings : WorkerJob::ReadBack;
}

// Timer ids set on the main window.
inline constexpr unsigned TIMER_DPI_POPUP_CLOSE = 52;
inline constexpr unsigned TIMER_RESCAN_24G = 54;
inline constexpr unsigned TIMER_RESCAN_4K = 55;
// The cable's settle time after it was plugged in, before the page opens it.
inline constexpr unsigned TIMER_CABLE_ARRIVAL = 591;
inline constexpr unsigned TIMER_WATCHDOG_24G = 592;
inline constexpr unsigned TIMER_DEFERRED_APPLY = 593;
inline constexpr unsigned TIMER_SETTINGS_SCROLL = 594;
inline constexpr unsigned TIMER_CHARGE_ANIMATION = 595;
inline constexpr unsigned TIMER_WATCHDOG_4K_A = 596;
inline constexpr unsigned TIMER_WATCHDOG_4K_B = 597;
inline constexpr unsigned TIMER_BLE_SUBSCRIBE = 598;
// The settings check: the settling time after a trigger, the pause before verifying, the back-off.
inline constexpr unsigned TIMER_SETTINGS_CHECK = 599;
// The end of the start, after which a connection coming up or a finished charge is news.
inline constexpr unsigned TIMER_START_SETTLED = 600;
// The main window, hidden in the tray for a while, is let go.
inline constexpr unsigned TIMER_RELEASE_WINDOW = 601;
// The cable settles for a second before it opens and a receiver is up once it has heard from the
// mouse; by then the links found at start are all up.
inline constexpr unsigned kStartSettledMs = 4000;

inline constexpr unsigned kWatchdogMs = 6000;
inline constexpr unsigned kChargeAnimationMs = 30;
inline constexpr unsigned kBleSubscribeDelayMs = 2000;

} // namespace kestrova
