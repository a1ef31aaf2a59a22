#include "modules/hiddriver_5/cable_presence.h"

namespace kestrova {

std::optional<std::uintptr_t> CablePresence::onUevent(std::string_view action, const std::string& devpath,
                                                      bool isCableNode)
{
    if (action == "add" && isCableNode) {
        const bool wasPlugged = plugged();
        if (nodes_.insert(devpath).second && !wasPlugged)
            return kCableArrived;
    } else if (action == "remove") {
        if (nodes_.erase(devpath) > 0 && !plugged())
            return kCableRemoved;
    }
    return std::nullopt;
}

} // namespace kestrova
