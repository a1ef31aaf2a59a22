#pragma once
// One opened HID collection of a receiver (or a bound pair of them), and the key that pairs the
// collections of one physical receiver.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/hid_api.h"

namespace kestrova {

inline constexpr std::size_t kInstanceKeyCapacity = 260;

struct DeviceSlot {
    HidHandle outputHandle = 0;
    HidHandle inputHandle = 0;
    std::string path;
    int index = 0;
    std::string instanceKey;

    // A cleared record is all zero.
    bool empty() const
    {
        return outputHandle == 0 && inputHandle == 0 && path.empty() && index == 0 && instanceKey.empty();
    }
    friend bool operator==(const DeviceSlot&, const DeviceSlot&) = default;
};

// Gives the pairing key of a collection path.
using InstanceKeyRule = std::function<std::string(const std::string& path)>;
// Whether a removed device's name (upper case) names the collection at `path`.
using CollectionNameRule = std::function<bool(const std::string& path, const std::string& name)>;

// The fifth '&'-separated piece of the path (empty pieces skipped), at most 260 characters;
// empty when the path has fewer pieces.
std::string windowsInstanceKey(const std::string& path);
// In the Windows form a collection's removal carries its path.
bool windowsNamesCollection(const std::string& path, const std::string& name);

// How the platform's HID paths relate to each other and to device-change names. The real HID
// adapter supplies its own rules for Linux device nodes; paths in the Windows form use these.
struct CollectionNaming {
    InstanceKeyRule instanceKey = windowsInstanceKey;
    CollectionNameRule namesCollection = windowsNamesCollection;
};

std::string upperAscii(std::string_view text);
bool equalIgnoringCase(std::string_view a, std::string_view b);
// Exact substring test; callers upper-case the text first.
inline bool containsText(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace kestrova
