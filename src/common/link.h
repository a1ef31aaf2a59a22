#pragma once
// The five ways the mouse reaches the computer. Every layer names a connection with this one
// type; a layer that only knows some of them (the receivers, the page's four icons) checks or maps
// with the helpers below rather than keeping an enum of its own.

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrova {

// The order is the bit order of DesktopMouseStatus::connections: never renumber.
enum class Link : std::uint8_t { Cable, Receiver24, Receiver4kA, Receiver4kB, Bluetooth };

inline constexpr int kLinkCount = 5;
inline constexpr std::array<Link, kLinkCount> kLinks = {Link::Cable, Link::Receiver24, Link::Receiver4kA,
                                                        Link::Receiver4kB, Link::Bluetooth};

inline constexpr bool isReceiver(Link link)
{
    return link == Link::Receiver24 || link == Link::Receiver4kA || link == Link::Receiver4kB;
}

// The two 4 kHz receiver families share the page's icon, its texts and the high-speed polling.
inline constexpr bool is4k(Link link) { return link == Link::Receiver4kA || link == Link::Receiver4kB; }

// "cable", "2.4g", "4k-a", "4k-b", "ble": the words of --simulate, the virtual mouse's control
// socket and the service's link list.
inline constexpr std::string_view linkName(Link link)
{
    switch (link) {
    case Link::Cable:
        return "cable";
    case Link::Receiver24:
        return "2.4g";
    case Link::Receiver4kA:
        return "4k-a";
    case Link::Receiver4kB:
        return "4k-b";
    case Link::Bluetooth:
        return "ble";
    }
    return "?";
}

// "cable", "2.4g", "4k", "ble": one word for both 4 kHz receivers, where what counts is the kind
// of connection (the settings check's signal and log).
inline constexpr std::string_view linkKindName(Link link)
{
    return is4k(link) ? std::string_view("4k") : linkName(link);
}

} // namespace kestrova
