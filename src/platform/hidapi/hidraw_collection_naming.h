#pragma once
// How the paths HidrawHidApi lists pair for discovery: by hidInstanceKey, which keeps the Windows
// rule for paths in the Windows form (the virtual mouse).

#include "common/collection_naming.h"

namespace kestrova {

CollectionNaming hidrawCollectionNaming();

} // namespace kestrova
