/*
 * Supplies discovery with hidInstanceKey as its rule for pairing paths.
 */
#include "platform/hidapi/hidraw_collection_naming.h"

#include "platform/hidapi/hid_instance_key.h"

namespace kestrova {

CollectionNaming hidrawCollectionNaming() { return {hidInstanceKey}; }

} // namespace kestrova
