/*
 * Converts between a socket path and a D-Bus address. Writing escapes each byte outside a small
 * plain set; reading walks the address entry by entry, then key by key, and undoes the escapes in
 * the first non-empty path it finds under the unix transport.
 */
#include "service/bus_address.h"

namespace kestrova::service {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns "a%20b" into "a b". A percent sign without two hex digits after it refuses the whole
// value.
std::optional<std::string> unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out.push_back(value[i]);
            continue;
        }
        // Both digits must lie inside the value: in "a%2" the sign is at index 1, and 1 + 2
        // reaches the size of 3.
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = hexDigit(value[i + 1]);
        const int low = hexDigit(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

} // namespace

std::string unixPathAddress(std::string_view path)
{
    constexpr char kHex[] = "0123456789abcdef";
    std::string out = "unix:path=";
    for (const char c : path) {
        // Made unsigned so that the shift below gives an index from 0 to 15 for bytes above 127
        // too: 0xC3 becomes "%c3".
        const auto byte = static_cast<unsigned char>(c);
        // Commas and semicolons are not in this set, so a path containing them cannot be split as
        // separators when read back.
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           c == '-' || c == '_' || c == '/' || c == '.' || c == '\\';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> socketPathOf(std::string_view address)
{
    // Entries are separated by ';', each "transport:key=value,key=value".
    while (!address.empty()) {
        const std::size_t end = address.find(';');
        std::string_view entry = address.substr(0, end);
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
        constexpr std::string_view kUnix = "unix:";
        if (entry.substr(0, kUnix.size()) != kUnix)
            continue;
        entry.remove_prefix(kUnix.size());
        while (!entry.empty()) {
            const std::size_t comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            constexpr std::string_view kPath = "path=";
            // An empty "path=" is passed over and the search goes on, but a path with a bad escape
            // ends it with nothing.
            if (pair.substr(0, kPath.size()) == kPath && pair.size() > kPath.size())
                return unescaped(pair.substr(kPath.size()));
        }
    }
    return std::nullopt;
}

} // namespace kestrova::service
