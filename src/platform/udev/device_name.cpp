/*
 * Builds device names in the Windows form and reads the node back out of one. windowsDeviceName
 * takes the ids from deviceIds and passes them to the builder for the subsystem. In a HID name, a
 * hash of the device's path or address is shared by the nodes of one device, and the node at the
 * end keeps them apart. nodeOfDeviceName relies on that ending, so the order of '&', node, '#' and
 * class in hidNodeName cannot change without it.
 */
#include "platform/udev/device_name.h"

#include <charconv>
#include <cstdio>

namespace kestrova {

namespace {

constexpr std::string_view kUsbDeviceClass = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
constexpr std::string_view kHidClass = "{4d1e55b2-f16f-11cf-88cb-001111000030}";
// This prefix and kNodePrefix are compared with an upper-cased name in nodeOfDeviceName, so their
// letters must stay upper case.
constexpr std::string_view kHidNamePrefix = "\\\\?\\HID#";
constexpr std::string_view kNodePrefix = "HIDRAW";
constexpr std::string_view kHidOverGattService = "{00001812-0000-1000-8000-00805f9b34fb}";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// maxDigits counts what is left after trimming: "01\n" gives 1. A sign, a "0x" or a stray
// character makes the whole text fail, because from_chars must reach its end.
std::optional<unsigned long> parseHex(std::string_view text, std::size_t maxDigits)
{
    text = trimmed(text);
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Changes a to z alone, independent of the locale, and keeps the length, so positions found in the
// copy hold for the original too.
std::string upperAsciiCopy(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Stands in for the hash Windows puts into an instance id: one value per physical device.
std::uint32_t identityHash(std::string_view identity)
{
    // This is 32-bit FNV-1a: xor first, then multiply, with unsigned overflow wrapping around. The
    // result depends on the text alone, so a device with the same path or address gets the same
    // value in every run.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : identity) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// digits is a minimum width filled with zeros: 0x45E with 4 digits gives "045E". A wider value is
// not cut.
std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// "1d57/fa60/100": vendor and product of a USB device in its uevent, without leading zeros.
std::optional<HidIds> parseProduct(std::string_view text)
{
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto rest = text.substr(slash + 1);
    const auto vendor = parseHex16(text.substr(0, slash));
    // The part after a second slash is dropped: "fa60/100" is read as "fa60".
    const auto product = parseHex16(rest.substr(0, rest.find('/')));
    if (!vendor || !product)
        return std::nullopt;
    return HidIds{kBusUsb, *vendor, *product};
}

std::optional<HidIds> usbSysattrIds(const SysfsDeviceValues& v)
{
    const auto vendor = parseHex16(v.idVendor);
    const auto product = parseHex16(v.idProduct);
    if (!vendor || !product)
        return std::nullopt;
    return HidIds{kBusUsb, *vendor, *product};
}

// "0a:1b:2c" becomes "0A1B2C". The "0" for an empty address keeps that field of the name from
// being blank.
std::string bluetoothAddress(std::string_view uniq)
{
    std::string out;
    for (char c : uniq)
        if (c != ':')
            out += c;
    return out.empty() ? std::string("0") : upperAsciiCopy(out);
}

// For the ids 1D57 and FA60 and the sysname "1-2" the name holds "VID_1D57&PID_FA60", then the
// hash of the sysfs path, then "1-2" before the class.
std::string usbDeviceName(const HidIds& ids, const SysfsDeviceValues& v)
{
    return "\\\\?\\USB#VID_" + hex(ids.vendorId, 4) + "&PID_" + hex(ids.productId, 4) + "#5&" +
           hex(identityHash(v.usbDevicePath), 8) + "&0&" + upperAsciiCopy(v.sysname) + "#" + std::string(kUsbDeviceClass);
}

std::string hidNodeName(const HidIds& ids, const SysfsDeviceValues& v)
{
    const std::string node = upperAsciiCopy(v.sysname);
    if (ids.bus == kBusBluetooth) {
        // The address is preferred for the hash because it stays with the device, while the hid
        // path serves only when no address is given.
        const std::string& identity = v.hidUniq.empty() ? v.hidDevicePath : v.hidUniq;
        return std::string(kHidNamePrefix) + std::string(kHidOverGattService) + "_Dev_VID&02" + hex(ids.vendorId, 4) + "_PID&" +
               hex(ids.productId, 4) + "_REV&0000_" + bluetoothAddress(v.hidUniq) + "#9&" +
               hex(identityHash(identity), 8) + "&0&" + node + "#" + std::string(kHidClass);
    }
    std::string name = std::string(kHidNamePrefix) + "VID_" + hex(ids.vendorId, 4) + "&PID_" + hex(ids.productId, 4);
    // The interface part needs both a readable number and the USB bus: "01" adds "&MI_01", and
    // otherwise the name goes on without it.
    if (const auto mi = parseHex16(v.interfaceNumber); mi && ids.bus == kBusUsb)
        name += "&MI_" + hex(*mi, 2);
    // Interfaces of one USB device share its path and so the hash; hashing the hid path first
    // would give each of them another value.
    const std::string& identity = v.usbDevicePath.empty() ? v.hidDevicePath : v.usbDevicePath;
    return name + "#7&" + hex(identityHash(identity), 8) + "&0&" + node + "#" + std::string(kHidClass);
}

} // namespace

std::optional<std::uint16_t> parseHex16(std::string_view text)
{
    const auto value = parseHex(text, 4);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<HidIds> parseHidId(std::string_view text)
{
    text = trimmed(text);
    const auto first = text.find(':');
    // Keeps npos when the first colon is missing, so the one test below covers both colons.
    const auto second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto bus = parseHex(text.substr(0, first), 4);
    const auto vendor = parseHex(text.substr(first + 1, second - first - 1), 8);
    const auto product = parseHex(text.substr(second + 1), 8);
    // HID_ID writes the ids with eight digits; a value above 0xFFFF is refused before the casts
    // could cut it.
    if (!bus || !vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF)
        return std::nullopt;
    return HidIds{static_cast<unsigned>(*bus), static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)};
}

std::optional<HidIds> deviceIds(const SysfsDeviceValues& v)
{
    if (v.subsystem == "usb") {
        // Other entries of the usb subsystem, such as interfaces, get no ids and therefore no
        // name.
        if (v.devtype != "usb_device")
            return std::nullopt;
        if (auto ids = usbSysattrIds(v))
            return ids;
        return parseProduct(v.product);
    }
    if (v.subsystem == "hidraw") {
        if (auto ids = parseHidId(v.hidId))
            return ids;
        return usbSysattrIds(v);
    }
    return std::nullopt;
}

// In "...&0&HIDRAW3#{4D1E55B2-...}" the last '#' stands before the class and the last '&' ahead of
// it stands before the node, which leaves "HIDRAW3". The search runs from the end because the
// earlier parts contain both characters as well.
std::string nodeOfDeviceName(std::string_view name)
{
    const std::string upper = upperAsciiCopy(name);
    if (upper.rfind(kHidNamePrefix, 0) != 0)
        return {};
    const auto classAt = upper.rfind('#');
    if (classAt == std::string::npos)
        return {};
    const auto nodeAt = upper.rfind('&', classAt);
    if (nodeAt == std::string::npos)
        return {};
    std::string node = upper.substr(nodeAt + 1, classAt - nodeAt - 1);
    // A HID name whose last part is not a hidraw node gives an empty result.
    return node.rfind(kNodePrefix, 0) == 0 ? node : std::string();
}

std::string windowsDeviceName(const SysfsDeviceValues& v)
{
    const auto ids = deviceIds(v);
    if (!ids)
        return {};
    return v.subsystem == "usb" ? usbDeviceName(*ids, v) : hidNodeName(*ids, v);
}

} // namespace kestrova
