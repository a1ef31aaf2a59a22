#pragma once
// Shared by the connection logic and the HID adapter: how the platform's HID paths relate to
// each other and to device-change names (the key that pairs the collections of one physical
// receiver, and whether a removal names a collection). The
// real HID adapter supplies its own rules for Linux device nodes; paths in the Windows form (the
// virtual mouse's) use the rules here.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

#include "common/ascii_text.h"

namespace kestrova {

inline constexpr std::size_t kInstanceKeyCapacity = 260;

// Gives the pairing key of a collection path.
using InstanceKeyRule = std::function<std::string(const std::string& path)>;
// Whether a removed device's name (upper case) names the collection at `path`.
using CollectionNameRule = std::function<bool(const std::string& path, const std::string& name)>;

// The fifth '&'-separated piece of the path (empty pieces skipped), at most 260 characters;
// empty when the path has fewer pieces.
inline std::string windowsInstanceKey(const std::string& path)
{
    constexpr int kInstanceKeyPiece = 4; // zero-based: the piece after the fourth separator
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

// In the Windows form a collection's removal carries its path.
inline bool windowsNamesCollection(const std::string& path, const std::string& name)
{
    return !path.empty() && equalIgnoringCase(path, name);
}

struct CollectionNaming {
    InstanceKeyRule instanceKey = windowsInstanceKey;
    CollectionNameRule namesCollection = windowsNamesCollection;
};

} // namespace kestrova
