#pragma once
// How the mouse's objects on the desktop's Bluetooth service are recognised: the device by the
// ids in its modalias, characteristics by their 16-bit UUID. No Qt here.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrova::bluez {

// The vendor and product of a device whose ids come from the USB source, as its modalias
// begins: "usb:v045Ep0403d0001". Nothing for another source ("bluetooth:v...") or a
// malformed modalias.
struct ModaliasIds {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    bool operator==(const ModaliasIds&) const = default;
};
std::optional<ModaliasIds> usbIdsOfModalias(std::string_view modalias);

bool isMouseModalias(std::string_view modalias);

// The 16-bit UUID of a 128-bit UUID on the Bluetooth base ("0000fee3-0000-1000-8000-00805f9b34fb");
// nothing for any other UUID.
std::optional<std::uint16_t> shortUuid(std::string_view uuid);

} // namespace kestrova::bluez
