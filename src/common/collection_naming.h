#pragma once
// Shared by the connection logic and the HID adapter: the key that pairs the HID collections of
// one physical receiver. The real HID adapter supplies its own rule for Linux device nodes; paths
// in the Windows form (the virtual mouse's) use the rule here.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

namespace kestrova {

inline constexpr std::size_t kInstanceKeyCapacity = 260;

// Gives the pairing key of a collection path.
using InstanceKeyRule = std::function<std::string(const std::string& path)>;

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

struct CollectionNaming {
    InstanceKeyRule instanceKey = windowsInstanceKey;
};

} // namespace kestrova
