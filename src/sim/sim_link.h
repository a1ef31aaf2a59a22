#pragma once
// The ways the virtual mouse meets the computer. A receiver link also names which of the
// plugged-in receivers it is.

#include <string_view>

namespace kestrova {

enum class LinkKind { Cable, Receiver24, Receiver4kA, Receiver4kB, Bluetooth };

inline constexpr bool isReceiver(LinkKind kind)
{
    return kind == LinkKind::Receiver24 || kind == LinkKind::Receiver4kA || kind == LinkKind::Receiver4kB;
}

inline constexpr bool is4k(LinkKind kind) { return kind == LinkKind::Receiver4kA || kind == LinkKind::Receiver4kB; }

struct Link {
    LinkKind kind = LinkKind::Cable;
    int receiver = -1; // receiver id for receiver links, else -1

    friend bool operator==(const Link&, const Link&) = default;
};

// "cable", "2.4g", "4k-a", "4k-b", "ble": the names of the control protocol and of --simulate.
inline constexpr std::string_view linkName(LinkKind kind)
{
    switch (kind) {
    case LinkKind::Cable:
        return "cable";
    case LinkKind::Receiver24:
        return "2.4g";
    case LinkKind::Receiver4kA:
        return "4k-a";
    case LinkKind::Receiver4kB:
        return "4k-b";
    case LinkKind::Bluetooth:
        return "ble";
    }
    return "?";
}

} // namespace kestrova
