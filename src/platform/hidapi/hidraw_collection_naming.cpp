#include "platform/hidapi/hidraw_collection_naming.h"

#include <filesystem>

#include "platform/hidapi/hid_instance_key.h"
#include "platform/udev/device_name.h"

namespace kestrova {

bool hidrawNamesCollection(const std::string& path, const std::string& name)
{
    if (path.empty() || path.front() != '/')
        return windowsNamesCollection(path, name);
    const std::string node = upperAscii(std::filesystem::path(path).filename().string());
    return !node.empty() && nodeOfDeviceName(name) == node;
}

CollectionNaming hidrawCollectionNaming() { return {hidInstanceKey, hidrawNamesCollection}; }

} // namespace kestrova
