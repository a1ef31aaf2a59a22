/*
 * Gives messages and timers fixed names. A message is named by the type its variant holds, through
 * one nameOf specialisation per alternative, and a timer by a switch over the enum. Both return
 * views of string literals, so a result stays valid for the whole run.
 */
#include "common/messages.h"

namespace kestrova {

namespace {

// Has no body here, so a message kind added to the variant without a specialisation below fails
// the build instead of getting a wrong name.
template <class T>
constexpr std::string_view nameOf();
template <> constexpr std::string_view nameOf<message::TrayClicked>() { return "TrayClicked"; }
template <> constexpr std::string_view nameOf<message::MenuChosen>() { return "MenuChosen"; }
template <> constexpr std::string_view nameOf<message::ShowMainWindow>() { return "ShowMainWindow"; }
template <> constexpr std::string_view nameOf<message::DeviceTabsUpdate>() { return "DeviceTabsUpdate"; }
template <> constexpr std::string_view nameOf<message::ShowDpiPopup>() { return "ShowDpiPopup"; }
template <> constexpr std::string_view nameOf<message::SetLanguage>() { return "SetLanguage"; }
template <> constexpr std::string_view nameOf<message::SetAutostart>() { return "SetAutostart"; }
template <> constexpr std::string_view nameOf<message::ShowBatteryView>() { return "ShowBatteryView"; }
template <> constexpr std::string_view nameOf<message::CableStatus>() { return "CableStatus"; }
template <> constexpr std::string_view nameOf<message::CablePlug>() { return "CablePlug"; }
template <> constexpr std::string_view nameOf<message::QueueWorkerJob>() { return "QueueWorkerJob"; }
template <> constexpr std::string_view nameOf<message::DeviceConnected>() { return "DeviceConnected"; }

} // namespace

std::string_view messageName(const Message& message)
{
    // decltype(m) is a const reference, while the specialisations are for the plain structs, so
    // std::decay_t strips it first. The fields play no part.
    return std::visit([](const auto& m) { return nameOf<std::decay_t<decltype(m)>>(); }, message);
}

std::string_view timerName(TimerId id)
{
    // Without a default label, compilers that check switches over enums can warn when a new timer
    // has no case.
    switch (id) {
    case TimerId::DpiPopupClose: return "DpiPopupClose";
    case TimerId::Rescan24G: return "Rescan24G";
    case TimerId::Rescan4k: return "Rescan4k";
    case TimerId::CableArrival: return "CableArrival";
    case TimerId::Watchdog24G: return "Watchdog24G";
    case TimerId::DeferredApply: return "DeferredApply";
    case TimerId::SettingsScroll: return "SettingsScroll";
    case TimerId::ChargeAnimation: return "ChargeAnimation";
    case TimerId::Watchdog4kA: return "Watchdog4kA";
    case TimerId::Watchdog4kB: return "Watchdog4kB";
    case TimerId::BleSubscribe: return "BleSubscribe";
    case TimerId::SettingsCheck: return "SettingsCheck";
    case TimerId::StartSettled: return "StartSettled";
    case TimerId::ReleaseWindow: return "ReleaseWindow";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer.
    return "?";
}

} // namespace kestrova
