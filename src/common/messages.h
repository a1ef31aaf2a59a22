#pragma once
// What the page, the worker, the connection code and the windows post to the main window, and
// the timers they set on it. A message is one small struct per meaning; the main window takes
// each kind in one place, so a message nobody handles does not build.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kestrova {

// The jobs of the page's worker.
enum class WorkerJob { Apply, ReadBack, CheckSettings };

// How the user clicked the tray icon (the keyboard's context-menu request counts as Right).
enum class TrayClick { Left, LeftDouble, Right, Middle };

namespace message {

struct TrayClicked {
    TrayClick click = TrayClick::Left;
    bool operator==(const TrayClicked&) const = default;
};
// The user chose an item of a menu the window opened.
struct MenuChosen {
    std::string item; // the item's name in the menu skin
    std::string text; // its caption as shown, UTF-8
    bool operator==(const MenuChosen&) const = default;
};
// Another start of the program asked for the window.
struct ShowMainWindow {
    bool operator==(const ShowMainWindow&) const = default;
};
// A connection came up or went down: the device tabs and the notices follow.
struct DeviceTabsUpdate {
    bool operator==(const DeviceTabsUpdate&) const = default;
};
// The mouse reported a DPI change (in units of 50).
struct ShowDpiPopup {
    int dpiUnits = 0;
    bool operator==(const ShowDpiPopup&) const = default;
};
// The About window's choices.
struct SetLanguage {
    int languageId = 0;
    bool operator==(const SetLanguage&) const = default;
};
struct SetAutostart {
    bool on = false;
    bool operator==(const SetAutostart&) const = default;
};
// The page's battery box asks for the Battery view.
struct ShowBatteryView {
    bool operator==(const ShowBatteryView&) const = default;
};
// The cable module's monitor: a status packet of the mouse, as its two words.
struct CableStatus {
    std::uint16_t codeWord = 0;  // code * 256 + type
    std::uint16_t valueWord = 0; // level * 256 + value
    bool operator==(const CableStatus&) const = default;
};
// The cable module's monitor: the cable was plugged in, or pulled out.
struct CablePlug {
    bool plugged = false;
    bool operator==(const CablePlug&) const = default;
};
// A job for the worker, queued from the UI thread in the order of the page's requests.
struct QueueWorkerJob {
    WorkerJob job = WorkerJob::Apply;
    bool operator==(const QueueWorkerJob&) const = default;
};
// A connection to the mouse came up: the mouse may have lost its settings while it was away.
struct DeviceConnected {
    bool operator==(const DeviceConnected&) const = default;
};

} // namespace message

using Message = std::variant<message::TrayClicked, message::MenuChosen, message::ShowMainWindow,
                             message::DeviceTabsUpdate, message::ShowDpiPopup, message::SetLanguage,
                             message::SetAutostart, message::ShowBatteryView,
                             message::CableStatus, message::CablePlug, message::QueueWorkerJob,
                             message::DeviceConnected>;

// What the cable module's monitor reports, as it reaches the page.
using CableEvent = std::variant<message::CableStatus, message::CablePlug>;

// The name of a message's kind, for traces and test logs.
std::string_view messageName(const Message& message);

// The timers set on the main window.
enum class TimerId {
    DpiPopupClose,
    Rescan24G,
    Rescan4k,
    // The cable's settle time after it was plugged in, before the page opens it.
    CableArrival,
    Watchdog24G,
    DeferredApply,
    SettingsScroll,
    ChargeAnimation,
    Watchdog4kA,
    Watchdog4kB,
    BleSubscribe,
    // The settings check: the settling time after a trigger, the pause before verifying, the back-off.
    SettingsCheck,
    // The end of the start, after which a connection coming up or a finished charge is news.
    StartSettled,
    // The main window, hidden in the tray for a while, is let go.
    ReleaseWindow,
};

std::string_view timerName(TimerId id);

// The cable settles for a second before it opens and a receiver is up once it has heard from the
// mouse; by then the links found at start are all up.
inline constexpr unsigned kStartSettledMs = 4000;

inline constexpr unsigned kWatchdogMs = 6000;
inline constexpr unsigned kChargeAnimationMs = 30;
inline constexpr unsigned kBleSubscribeDelayMs = 2000;

} // namespace kestrova
