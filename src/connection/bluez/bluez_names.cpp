#include "connection/bluez/bluez_names.h"

#include <cctype>
#include <string>

#include "common/ascii_text.h"
#include "protocol/device_ids.h"

namespace kestrova::bluez {

namespace {

constexpr std::string_view kBaseUuidTail = "-0000-1000-8000-00805f9b34fb";

bool isHex(std::string_view text)
{
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return !text.empty();
}

std::uint16_t hex16(std::string_view fourDigits)
{
    return static_cast<std::uint16_t>(std::stoul(std::string(fourDigits), nullptr, 16));
}

} // namespace

std::optional<ModaliasIds> usbIdsOfModalias(std::string_view modalias)
{
    // "usb:v" + four digits + 'p' + four digits
    if (modalias.size() < 14 || !equalIgnoringCase(modalias.substr(0, 5), "usb:v") ||
        (modalias[9] != 'p' && modalias[9] != 'P') || !isHex(modalias.substr(5, 4)) || !isHex(modalias.substr(10, 4)))
        return std::nullopt;
    return ModaliasIds{hex16(modalias.substr(5, 4)), hex16(modalias.substr(10, 4))};
}

bool isMouseModalias(std::string_view modalias)
{
    return usbIdsOfModalias(modalias) == ModaliasIds{kBleVendorId, kBleProductId};
}

std::optional<std::uint16_t> shortUuid(std::string_view uuid)
{
    if (uuid.size() != 36 || !equalIgnoringCase(uuid.substr(8), kBaseUuidTail) || uuid.substr(0, 4) != "0000" ||
        !isHex(uuid.substr(4, 4)))
        return std::nullopt;
    return hex16(uuid.substr(4, 4));
}

} // namespace kestrova::bluez
