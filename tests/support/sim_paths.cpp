/*
 * Looks the receiver up by its id and builds the path of its input collection, giving an empty
 * string when the mouse has no such receiver.
 */
#include "support/sim_paths.h"

#include "sim/device_paths.h"

namespace kestrova::test {

std::string inputPath(const VirtualMouse& mouse, int receiverId)
{
    const auto info = mouse.receiver(receiverId);
    return info ? collectionPath(info->id, info->kind, CollectionRole::Input) : std::string();
}

} // namespace kestrova::test
