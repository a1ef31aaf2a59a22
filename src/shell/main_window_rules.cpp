#include "shell/main_window_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "protocol/device_ids.h"
#include "shell/ini_document.h"
#include "shell/settings_file.h"

namespace kestrova {

namespace {

constexpr std::string_view kPagePrefix = "ms_5";

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

} // namespace

MenuCommandTarget menuCommandTarget(std::string_view itemName)
{
    if (equalsIgnoringCase(itemName, kTrayItemConfiguration))
        return MenuCommandTarget::ShowWindow;
    if (itemName == kTrayItemExit)
        return MenuCommandTarget::Exit;
    if (itemName == kTrayItemBatteryHistory)
        return MenuCommandTarget::BatteryView;
    const std::size_t shorter = std::min(itemName.size(), kPagePrefix.size());
    if (itemName.substr(0, shorter) == kPagePrefix.substr(0, shorter))
        return MenuCommandTarget::Page;
    return MenuCommandTarget::Ignored;
}

std::string websiteAddress(const std::filesystem::path& settingsFile, std::string_view builtInAddress)
{
    if (std::optional<std::string> value = SettingsFile(settingsFile).readText(kWebsiteKey))
        return *value;
    return std::string(builtInAddress);
}

bool isMouseArrival(const DeviceChange& change)
{
    const std::uint16_t vendor = change.bus == kBusBluetooth ? kBleVendorId : kMouseVendorId;
    return change.event == DeviceEvent::Arrival && change.vendorId == vendor;
}

} // namespace kestrova
