#include "connection/bluez/bluez_names.h"

#include <cctype>

#include "common/ascii_text.h"

namespace kestrova::bluez {

namespace {

constexpr std::string_view kBaseUuidTail = "-0000-1000-8000-00805f9b34fb";
constexpr std::string_view kServicePrefix = "\\\\?\\BTHLEDevice#{";
constexpr std::string_view kGattServiceClass = "#{6e3bb679-4372-40c8-9eaa-4509df260cd8}";

bool isHex(std::string_view text)
{
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return !text.empty();
}

std::string deviceId(std::string_view address)
{
    std::string id;
    for (char c : address)
        if (c != ':')
            id += c;
    return upperAscii(id);
}

// "Dev_VID&02045E_PID&0403_REV&0001_D4F1A8C2B3E0": the piece both names share.
std::string devicePiece(const MouseObject& mouse)
{
    return "Dev_VID&02045E_PID&0403_REV&" + modaliasRevision(mouse.modalias) + "_" + deviceId(mouse.address);
}

} // namespace

bool isMouseModalias(std::string_view modalias)
{
    return modalias.size() >= kMouseModaliasPrefix.size() &&
           equalIgnoringCase(modalias.substr(0, kMouseModaliasPrefix.size()), kMouseModaliasPrefix);
}

std::string modaliasRevision(std::string_view modalias)
{
    if (!isMouseModalias(modalias))
        return "0000";
    std::string_view rest = modalias.substr(kMouseModaliasPrefix.size());
    if (rest.size() < 5 || (rest[0] != 'd' && rest[0] != 'D') || !isHex(rest.substr(1, 4)))
        return "0000";
    return upperAscii(rest.substr(1, 4));
}

std::optional<std::uint16_t> shortUuid(std::string_view uuid)
{
    if (uuid.size() != 36 || !equalIgnoringCase(uuid.substr(8), kBaseUuidTail) || uuid.substr(0, 4) != "0000" ||
        !isHex(uuid.substr(4, 4)))
        return std::nullopt;
    return static_cast<std::uint16_t>(std::stoul(std::string(uuid.substr(4, 4)), nullptr, 16));
}

std::string hardwareIdOf(std::string_view address) { return "BTHLE\\Dev_" + deviceId(address); }

std::string serviceName(const MouseObject& mouse, std::string_view serviceUuid, std::string_view objectPath)
{
    return std::string(kServicePrefix) + std::string(serviceUuid) + "}_" + devicePiece(mouse) + "#" +
           std::string(objectPath) + std::string(kGattServiceClass);
}

std::optional<std::string> objectPathOfServiceName(std::string_view name)
{
    if (name.substr(0, kServicePrefix.size()) != kServicePrefix || name.size() < kGattServiceClass.size() ||
        name.substr(name.size() - kGattServiceClass.size()) != kGattServiceClass)
        return std::nullopt;
    const std::string_view head = name.substr(0, name.size() - kGattServiceClass.size());
    const auto hash = head.rfind('#');
    if (hash == std::string_view::npos || hash + 1 >= head.size() || head[hash + 1] != '/')
        return std::nullopt;
    return std::string(head.substr(hash + 1));
}

} // namespace kestrova::bluez
