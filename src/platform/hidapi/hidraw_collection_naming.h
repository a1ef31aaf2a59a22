#pragma once
// How the paths HidrawHidApi lists relate to each other and to the names UdevDeviceEvents hands
// on, for discovery: collections pair by hidInstanceKey, and a removal names the collections of
// the node it was announced for ("...&0&HIDRAW3#..." names "/dev/hidraw3"). Paths in the Windows
// form (the virtual mouse) keep the Windows rules.

#include <string>

#include "common/collection_naming.h"

namespace kestrova {

bool hidrawNamesCollection(const std::string& path, const std::string& name);

CollectionNaming hidrawCollectionNaming();

} // namespace kestrova
