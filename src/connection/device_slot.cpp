#include "connection/device_slot.h"

#include <algorithm>

namespace kestrova {

namespace {

constexpr int kInstanceKeyPiece = 4; // zero-based: the piece after the fourth separator

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

std::string windowsInstanceKey(const std::string& path)
{
    int piece = 0;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t end = std::min(path.find('&', at), path.size());
        if (end > at) {
            if (piece == kInstanceKeyPiece)
                return path.substr(at, std::min(end - at, kInstanceKeyCapacity));
            ++piece;
        }
        at = end + 1;
    }
    return {};
}

bool windowsNamesCollection(const std::string& path, const std::string& name)
{
    return !path.empty() && equalIgnoringCase(path, name);
}

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace kestrova
