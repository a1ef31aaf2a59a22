/*
 * Works out which device a set of sysfs texts describes and fills a device change from it.
 * describedDevice takes the ids from deviceIds, which tries the sources that suit the subsystem in
 * turn; a source whose text does not parse in full counts as absent, and the next one is tried.
 * Nothing is kept between calls.
 */
#include "platform/udev/device_identity.h"

#include <charconv>

namespace kestrova {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The length is checked after trimming, so blanks do not use up digits. The whole text must be
// hexadecimal: "fa60" gives 0xFA60, while "0x1d" gives nothing because from_chars stops at the x.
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

// "1d57/fa60/100": vendor and product of a USB device in its uevent, without leading zeros.
std::optional<HidIds> parseProduct(std::string_view text)
{
    const auto slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto rest = text.substr(slash + 1);
    const auto vendor = parseHex16(text.substr(0, slash));
    // For "1d57/fa60/100" rest is "fa60/100", cut here to "fa60"; without a second slash the whole
    // rest is taken.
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
    // A missing first colon is passed on as npos, since npos + 1 would wrap to 0 and search from
    // the start again.
    const auto second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto bus = parseHex(text.substr(0, first), 4);
    const auto vendor = parseHex(text.substr(first + 1, second - first - 1), 8);
    const auto product = parseHex(text.substr(second + 1), 8);
    // Eight digits can hold more than the 16-bit ids; a larger value is refused, not cut down to
    // another device's id.
    if (!bus || !vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF)
        return std::nullopt;
    return HidIds{static_cast<unsigned>(*bus), static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)};
}

std::optional<HidIds> deviceIds(const SysfsDeviceValues& v)
{
    if (v.subsystem == "usb") {
        if (v.devtype != "usb_device")
            return std::nullopt;
        if (auto ids = usbSysattrIds(v))
            return ids;
        return parseProduct(v.product);
    }
    if (v.subsystem == "hidraw") {
        if (auto ids = parseHidId(v.hidId))
            return ids;
        // Ids found this way carry the USB bus, whatever the node's own bus is.
        return usbSysattrIds(v);
    }
    return std::nullopt;
}

std::optional<DeviceChange> describedDevice(const SysfsDeviceValues& v)
{
    const auto ids = deviceIds(v);
    if (!ids)
        return std::nullopt;
    DeviceChange change;
    change.vendorId = ids->vendorId;
    change.productId = ids->productId;
    change.bus = ids->bus;
    if (v.subsystem == "hidraw")
        change.node = v.devnode;
    // The USB path comes first even when HID_UNIQ is set, so the nodes of one USB device get the
    // same key. With all three empty the key is empty too.
    change.instanceKey = !v.usbDevicePath.empty() ? v.usbDevicePath : !v.hidUniq.empty() ? v.hidUniq : v.hidDevicePath;
    return change;
}

} // namespace kestrova
