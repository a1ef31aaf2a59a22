#pragma once
// Whether the cable is plugged in, from the uevents of its HID nodes. The cable brings several
// nodes, but the program expects one arrival per plug-in and one removal when it is pulled.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kestrova {

inline constexpr std::uintptr_t kCableArrived = 1;
inline constexpr std::uintptr_t kCableRemoved = 0;

class CablePresence {
public:
    // A node of the cable present when watching starts: it announces nothing.
    void present(const std::string& devpath) { nodes_.insert(devpath); }
    // The state message's wParam to post for this uevent, if any. A removed node can no longer
    // say whose it was, so removals are matched by devpath.
    std::optional<std::uintptr_t> onUevent(std::string_view action, const std::string& devpath, bool isCableNode);
    bool plugged() const { return !nodes_.empty(); }

private:
    std::unordered_set<std::string> nodes_;
};

} // namespace kestrova
