#pragma once
// The main window's rules that need no window: which menu commands it takes itself and which go
// to the device page, where the tray menu opens, how a language list item maps to an id, and where the web-site button leads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "connection/device_events.h"

namespace kestrova {

// Who takes each timer of the main window. The page's state code (its timers run on any page)
// and the page's window (edits, scrolling) share the page's ids.
enum class TimerOwner { DpiPopup, Discovery, PageState, PageWindow, SettingsCheck, Runtime };

// Every timer has its owner; a new one that has none does not build.
constexpr TimerOwner timerOwner(TimerId id)
{
    switch (id) {
    case TimerId::DpiPopupClose: return TimerOwner::DpiPopup;
    case TimerId::Rescan24G:
    case TimerId::Rescan4k: return TimerOwner::Discovery;
    case TimerId::CableArrival:
    case TimerId::Watchdog24G:
    case TimerId::ChargeAnimation:
    case TimerId::Watchdog4kA:
    case TimerId::Watchdog4kB:
    case TimerId::BleSubscribe: return TimerOwner::PageState;
    case TimerId::DeferredApply:
    case TimerId::SettingsScroll: return TimerOwner::PageWindow;
    case TimerId::SettingsCheck: return TimerOwner::SettingsCheck;
    case TimerId::StartSettled:
    case TimerId::ReleaseWindow: return TimerOwner::Runtime;
    }
    return TimerOwner::Runtime;
}

// The items of the tray menu ("traymenu.xml").
inline constexpr std::string_view kTrayItemConfiguration = "configuration";
inline constexpr std::string_view kTrayItemExit = "exit";
inline constexpr std::string_view kTrayItemBatteryHistory = "battery_history";
// The tray menu opens this far above the pointer, so that it does not cover the icon.
inline constexpr int kTrayMenuLift = 50;

enum class MenuCommandTarget {
    ShowWindow, // "configuration", in any letter case
    Exit,       // "exit"
    BatteryView, // "battery_history"
    Page,       // the device page's assignment menu
    Ignored,
};

// "configuration" and "exit" are the main window's; any name that agrees with "ms_5" over the
// length of the shorter of the two (so "ms", "ms_5" and "ms_5_copy") goes to the page.
MenuCommandTarget menuCommandTarget(std::string_view itemName);

// Item i of a language list (from 0) means language id i + 1.
inline constexpr int languageIdOfItem(int index) { return index + 1; }
inline constexpr int itemOfLanguageId(int languageId) { return languageId - 1; }

// The main window's first size: its wide size where the screen's work area holds it within a
// share (a full HD screen: the whole page with its groups side by side), else the size its skin
// asks for, within that share (so that a small screen still shows the whole window); never below
// what its layout needs to show every text.
struct Extent {
    int width = 0;
    int height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};
inline constexpr int kScreenWidthSharePercent = 98;
inline constexpr int kScreenHeightSharePercent = 94;
constexpr Extent mainWindowSize(Extent skin, Extent wide, Extent minimum, Extent workArea)
{
    if (wide.width > 0 && wide.height > 0 && wide.width <= workArea.width * kScreenWidthSharePercent / 100 &&
        wide.height <= workArea.height * kScreenHeightSharePercent / 100)
        skin = wide;
    const auto fit = [](int wanted, int least, int room, int percent) {
        const int share = room * percent / 100;
        const int size = room > 0 && wanted > share ? share : wanted;
        return size < least ? least : size;
    };
    return {fit(skin.width, minimum.width, workArea.width, kScreenWidthSharePercent),
            fit(skin.height, minimum.height, workArea.height, kScreenHeightSharePercent)};
}

// Saves that fail are told once: the first failure after a success (or after the start) is to
// be shown, the ones that follow it are not, until a save succeeds again.
class SaveFailureNotice {
public:
    // Takes the outcome of one save; true when the user is to be told now.
    bool tellAfter(bool saved)
    {
        if (saved) {
            told_ = false;
            return false;
        }
        const bool tell = !told_;
        told_ = true;
        return tell;
    }

private:
    bool told_ = false;
};

// The setting that names the web site: key "Website" of CONFIG.ini's section SETTING, or the
// address the program was built with.
inline constexpr std::string_view kWebsiteKey = "Website";
std::string websiteAddress(const std::filesystem::path& settingsFile, std::string_view builtInAddress);

// A device of the mouse (a receiver, the cable, the Bluetooth link) arrived, by its vendor: the
// mouse may have lost its settings with it, so they are checked.
bool isMouseArrival(const DeviceChange& change);

} // namespace kestrova
